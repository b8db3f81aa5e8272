// SPDX-License-Identifier: MIT
// Reading DOS text, on memory where a test can place a CR LF, a Ctrl-Z or
// an LF exactly on the boundary between two buffer fills, and from a
// descriptor that gives a few bytes at a time or fails; the usual line
// taken from the bits of a 64-byte block wherever its bytes fall.
#include "dos_input.h"
#include "reference_converter.h"

#if !defined(_WIN32)
#include "descriptor_doubles.h"
#endif

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Every line as read, its pieces joined, with "\n" where an LF ended it.
std::vector<std::string> read_all_lines(dos_input &in)
{
    std::vector<std::string> lines;
    std::string joined;
    dos_line line;
    while (dos_read_line(in, line) == read_result::line) {
        joined += line.text;
        if (line.continues)
            continue;
        lines.push_back(joined + (line.has_lf ? "\n" : ""));
        joined.clear();
    }
    return lines;
}

std::vector<std::string> read_all_lines(std::string_view bytes, std::size_t buffer_size = dos_input_buffer_size)
{
    dos_input in;
    dos_open(in, memory_source(bytes), buffer_size);
    return read_all_lines(in);
}

TEST(DosInput, CrLfSplitAcrossBufferFillsIsOneLineEnd)
{
    const std::string first(dos_input_buffer_size - 1, 'a');
    EXPECT_EQ(read_all_lines(first + "\r\nb\r\n"), (std::vector<std::string>{first + "\n", "b\n"}));
}

TEST(DosInput, CtrlZInALaterBufferFillEndsTheInput)
{
    const std::string longer(dos_input_buffer_size + 10, 'a');
    EXPECT_EQ(read_all_lines(longer + "\r\nb\x1A" "c\r\n"), (std::vector<std::string>{longer + "\n", "b"}));
}

TEST(DosInput, LineLongerThanTheBufferComesInPiecesWithoutItsCrs)
{
    const std::string crs(dos_input_buffer_size, '\r');
    const std::string longer(3 * dos_input_buffer_size, 'a');
    EXPECT_EQ(read_all_lines("a" + crs + "b\n" + longer + "\r\nc" + crs + crs),
              (std::vector<std::string>{"ab\n", longer + "\n", "c"}));
    EXPECT_EQ(read_all_lines(crs + crs + "\n" + longer), (std::vector<std::string>{"\n", longer}));
}

TEST(DosInput, PiecesOfALongLineAreNeverEmptyButTheLast)
{
    dos_input in;
    const std::string source = std::string(10, 'a') + std::string(10, '\r') + "b\n";
    dos_open(in, memory_source(source), 4);
    std::vector<std::string> pieces;
    dos_line line;
    do {
        ASSERT_EQ(dos_read_line(in, line), read_result::line);
        pieces.push_back(std::string(line.text));
    } while (line.continues);
    // The CR at the end of a full buffer waits for the next byte, so the
    // LF comes in a buffer of its own.
    EXPECT_EQ(pieces, (std::vector<std::string>{"aaaa", "aaaa", "aa", "b", ""}));
    EXPECT_TRUE(line.has_lf);
}

TEST(DosInput, NulEndsTheTextOfItsLineOnly)
{
    const std::string before(dos_input_buffer_size - 3, 'a');
    EXPECT_EQ(read_all_lines(before + "\r\nb\0c\r\n\0\nd\r\r\n"s),
              (std::vector<std::string>{before + "\n", "b", "", "d\n"}));
}

TEST(DosInput, TailAfterANulIsDroppedHoweverLong)
{
    const std::string tail(5 * dos_input_buffer_size, '\0');
    const std::string text(dos_input_buffer_size + 5, 't');
    EXPECT_EQ(read_all_lines("a\0"s + tail + "x\r\nb\n" + text + "\0"s + tail),
              (std::vector<std::string>{"a", "b\n", text}));
}

TEST(DosInput, CrsAfterTheLastLineEndAreNoLine)
{
    EXPECT_EQ(read_all_lines("a\r\n\r\r"), (std::vector<std::string>{"a\n"}));
    EXPECT_EQ(read_all_lines("a\r\n\r\rb\r"), (std::vector<std::string>{"a\n", "b"}));
}

// A line of interest after two others: the first fills the buffer through
// the general path, the second (`offset` bytes and CR LF) is taken from the
// bits of the block that starts with it, so the line of interest starts at
// every place in that block, and its LF falls inside it, on its last byte,
// or past it. Its body holds a CR or a NUL at a few places, or neither.
struct usual_case {
    std::size_t offset, length;
    char odd;        // 0, or the byte placed at `odd_at`
    std::size_t odd_at;
    const char *end; // the line end: CR LF, LF or none
    const char *next;
};

std::vector<usual_case> usual_cases()
{
    std::vector<usual_case> cases;
    for (std::size_t offset = 0; offset <= 62; offset++)
        for (std::size_t length = 0; length <= 70; length++)
            for (const char *end : {"\r\n", "\n", ""})
                for (const char *next : {"next\r\n", ""}) {
                    if (!*end && *next)
                        continue; // without a line end the next line would join it
                    cases.push_back({offset, length, 0, 0, end, next});
                    for (char odd : {'\r', '\0'})
                        for (std::size_t odd_at : {std::size_t{0}, length / 2, length - 1})
                            if (length > 0)
                                cases.push_back({offset, length, odd, odd_at, end, next});
                }
    return cases;
}

TEST(DosInput, UsualLineIsTakenFromTheBlockOnlyWhenItIsOne)
{
    dos_input in; // one buffer for every case: stale bytes lie past each end
    for (const usual_case &c : usual_cases()) {
        std::string body(c.length, 'u');
        if (c.odd || c.length > 0)
            body[c.odd_at] = c.odd ? c.odd : 'u';
        const std::string source = "first\r\n" + std::string(c.offset, 'b') + "\r\n" + body + c.end + c.next;
        const std::string what = std::to_string(c.offset) + " " + std::to_string(c.length) + " odd " +
                                 std::to_string(c.odd) + " at " + std::to_string(c.odd_at) + " end " +
                                 std::to_string(std::string_view(c.end).size()) + " next " + c.next;

        dos_open(in, memory_source(source));
        ASSERT_EQ(read_all_lines(in), reference_lines(source)) << what;

        dos_open(in, memory_source(source));
        dos_line line;
        ASSERT_EQ(dos_read_line(in, line), read_result::line);
        ASSERT_EQ(dos_read_line(in, line), read_result::line);
        bool has_lf = std::string_view(c.end).ends_with('\n');
        std::size_t lf_from_start = c.length + std::string_view(c.end).size() - 1;
        bool forms_cr_lf = c.odd == '\r' && c.odd_at + 1 == c.length && std::string_view(c.end) == "\n";
        bool usual = has_lf && (c.odd == 0 || forms_cr_lf) && lf_from_start < line_scan::block_size;
        dos_cursor cursor;
        ASSERT_TRUE(dos_cursor_of(in, cursor)) << what;
        ASSERT_EQ(dos_take_usual_line(cursor, line), usual) << what;
        if (!usual)
            continue;
        EXPECT_EQ(line.text, forms_cr_lf ? body.substr(0, c.length - 1) : body) << what;
        EXPECT_TRUE(line.has_lf && !line.continues) << what;
        dos_commit(in, cursor);
        EXPECT_EQ(read_all_lines(in), reference_lines(c.next)) << what;
    }
}

#if !defined(_WIN32) // the misbehaving descriptors are POSIX pipes and sockets

// Any source, read a few bytes at a time into any buffer, gives the lines
// that the whole source read at once gives.
TEST(DosInput, ShortReadsAndSmallBuffersGiveTheSameLines)
{
    const std::string source = "\r\n:30\r\nab\0cd\r\n"s + std::string(40, 'x') + "\r\r\n\n\0\0\n" +
                               std::string(9, '\r') + "y\x1Az\n";
    const std::vector<std::string> whole = read_all_lines(source);
    for (std::size_t per_read : {1, 2, 3, 7}) {
        for (std::size_t buffer_size : {1, 2, 5, 64}) {
            trickling_source trickle(source, per_read);
            dos_input in;
            dos_open(in, descriptor_source(trickle.fd), buffer_size);
            EXPECT_EQ(read_all_lines(in), whole) << per_read << " bytes a read, buffer of " << buffer_size;
            dos_close(in);
        }
    }
}

TEST(DosInput, ReadErrorIsReportedAfterTheLinesBeforeIt)
{
    const struct {
        std::size_t fail_at;
        std::vector<std::string> lines;
    } cases[] = {
        {0, {}},
        {4, {"ab\n"}},   // where the second line starts
        {6, {"ab\n"}},   // in the middle of the second line
        {10, {"ab\n"}},  // in the tail after a NUL
    };
    const std::string source = "ab\r\ncd\0efghijk\r\n"s;
    for (const auto &c : cases) {
        failing_source failing(source.substr(0, c.fail_at));
        dos_input in;
        dos_open(in, descriptor_source(failing.fd));
        dos_line line;
        std::vector<std::string> lines;
        read_result got;
        while ((got = dos_read_line(in, line)) == read_result::line)
            if (!line.continues)
                lines.push_back(std::string(line.text) + (line.has_lf ? "\n" : ""));
        EXPECT_EQ(got, read_result::read_error) << c.fail_at;
        EXPECT_EQ(lines, c.lines) << c.fail_at;
        dos_close(in);
    }
}

#endif

} // namespace
