// DOS text streams on memory, where a test can place a CR LF, a Ctrl-Z or
// an LF exactly on the boundary between two buffer fills.
#include "dos_stream.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace std::string_literals;

// Reads until the first result that is not a line, so the end of the input and a read error look
// the same here. A "\n" is added where an LF ended the line, which tells "b\n" from a last line
// "b" that nothing ended.
std::vector<std::string> read_all_lines(std::string_view bytes)
{
    dos_input in;
    dos_open_memory(in, bytes);
    std::vector<std::string> lines;
    dos_line line;
    while (dos_read_line(in, line) == read_result::line)
        lines.push_back(std::string(line.text) + (line.has_lf ? "\n" : ""));
    return lines;
}

TEST(DosInput, CrLfSplitAcrossBufferFillsIsOneLineEnd)
{
    // One byte short of the buffer, so the CR is the last byte of the first fill and its LF the
    // first byte of the next.
    const std::string first(dos_buffer_size - 1, 'a');
    EXPECT_EQ(read_all_lines(first + "\r\nb\r\n"), (std::vector<std::string>{first + "\n", "b\n"}));
}

TEST(DosInput, CtrlZInALaterBufferFillEndsTheInput)
{
    const std::string longer(dos_buffer_size + 10, 'a');
    // The literal is split after \x1A because a hex escape takes in every hex digit that follows,
    // and 'c' is one.
    EXPECT_EQ(read_all_lines(longer + "\r\nb\x1A" "c\r\n"), (std::vector<std::string>{longer + "\n", "b"}));
}

TEST(DosInput, LineLongerThanTheBufferIsReadWhole)
{
    const std::string crs(dos_buffer_size, '\r');
    const std::string longer(3 * dos_buffer_size, 'a');
    EXPECT_EQ(read_all_lines("a" + crs + "b\n" + longer + "\r\nc"),
              (std::vector<std::string>{"ab\n", longer + "\n", "c"}));
}

TEST(DosInput, NulEndsTheTextOfItsLineOnly)
{
    // With CR LF this makes one byte less than a buffer, so 'b' ends the first fill and the NUL
    // starts the second.
    const std::string before(dos_buffer_size - 3, 'a');
    EXPECT_EQ(read_all_lines(before + "\r\nb\0c\r\n\0\nd\r\r\n"s),
              (std::vector<std::string>{before + "\n", "b", "", "d\n"}));
}

TEST(DosInput, CrsAfterTheLastLineEndAreNoLine)
{
    EXPECT_EQ(read_all_lines("a\r\n\r\r"), (std::vector<std::string>{"a\n"}));
    EXPECT_EQ(read_all_lines("a\r\n\r\rb\r"), (std::vector<std::string>{"a\n", "b"}));
}

TEST(DosOutput, EveryLfBecomesCrLfAcrossBufferFlushes)
{
    std::string sink;
    auto out = std::make_unique<dos_output>();
    dos_open_memory(*out, sink);
    // The CR put before the first LF takes the buffer's last byte, so the pair is split by a
    // flush.
    const std::string first(dos_buffer_size - 1, 'a');
    dos_write(*out, first + "\n\x1A\n");
    EXPECT_TRUE(dos_close(*out));
    EXPECT_EQ(sink, first + "\r\n\x1A\r\n");
}

} // namespace
