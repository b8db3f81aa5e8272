// Reading DOS text, on memory where a test can place a CR LF, a Ctrl-Z or
// an LF exactly on the boundary between two buffer fills, and through a
// fake source that gives a few bytes at a time or fails.
#include "dos_input.h"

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
    EXPECT_EQ(pieces, (std::vector<std::string>{"aaaa", "aaaa", "aa", "b"}));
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

// Any source, read a few bytes at a time into any buffer, gives the lines
// that the whole source read at once gives.
TEST(DosInput, ShortReadsAndSmallBuffersGiveTheSameLines)
{
    const std::string source = "\r\n:30\r\nab\0cd\r\n"s + std::string(40, 'x') + "\r\r\n\n\0\0\n" +
                               std::string(9, '\r') + "y\x1Az\n";
    const std::vector<std::string> whole = read_all_lines(source);
    for (std::size_t per_read : {1, 2, 3, 7}) {
        for (std::size_t buffer_size : {1, 2, 5, 64}) {
            io_fake fake{.bytes = source, .most_per_call = per_read};
            dos_input in;
            dos_open(in, fake_source(fake), buffer_size);
            EXPECT_EQ(read_all_lines(in), whole) << per_read << " bytes a read, buffer of " << buffer_size;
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
        {4, {"ab\n"}},   // in the middle of the second line
        {10, {"ab\n"}},  // in the tail after a NUL
    };
    for (const auto &c : cases) {
        io_fake fake{.bytes = "ab\r\ncd\0efghijk\r\n"s, .most_per_call = 2, .fail_at = c.fail_at};
        dos_input in;
        dos_open(in, fake_source(fake));
        dos_line line;
        std::vector<std::string> lines;
        read_result got;
        while ((got = dos_read_line(in, line)) == read_result::line)
            if (!line.continues)
                lines.push_back(std::string(line.text) + (line.has_lf ? "\n" : ""));
        EXPECT_EQ(got, read_result::read_error) << c.fail_at;
        EXPECT_EQ(lines, c.lines) << c.fail_at;
    }
}

} // namespace
