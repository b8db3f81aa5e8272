// SPDX-License-Identifier: MIT
// The reading loop on memory and on misbehaving descriptors: glyphs that
// straddle a buffer fill or are larger than the buffer, sources that give a
// few bytes at a time, and files that fail in the middle.
#include "dos_input.h"
#include "dos_output.h"
#include "font_reader.h"
#include "glyph_writer.h"
#include "test_support.h"

#if !defined(_WIN32)
#include "descriptor_doubles.h"
#endif

#include <gtest/gtest.h>

namespace {

struct converted {
    std::string output, echo;
    font_result result;
};

converted convert(byte_source source, std::size_t buffer_size = dos_input_buffer_size)
{
    converted c;
    dos_input in;
    dos_output out, console;
    dos_open(in, source, buffer_size);
    dos_open(out, memory_sink(c.output));
    dos_open(console, memory_sink(c.echo));
    c.result = read_font(in, out, console);
    if (c.result == font_result::end_of_input)
        write_end_marker(out);
    dos_close(in);
    dos_flush(out);
    dos_flush(console);
    return c;
}

// A glyph whose rows carry remarks of a given length.
std::vector<std::string> glyph_rows(std::size_t remark)
{
    std::vector<std::string> rows;
    for (int i = 0; i < 8; i++)
        rows.push_back(cells(i % 2 ? "#......#" : ".######.") + "; " + std::string(remark, 'r') + "\n");
    return rows;
}

const std::string bytes_of_rows = "H'07E,H'081,H'07E,H'081,H'07E,H'081,H'07E,H'081";

TEST(ReadingLoop, GlyphsAcrossBufferFillsComeOutWhole)
{
    std::string source, expected;
    std::vector<std::string> echoed;
    for (std::size_t k = 0; source.size() < 3 * dos_input_buffer_size; k++) {
        std::string header = ":" + std::to_string(k) + "\n";
        std::vector<std::string> rows = glyph_rows(k % 53);
        source += header + "\n";
        echoed.insert(echoed.end(), {header, "\n"});
        for (const std::string &row : rows)
            source += row;
        echoed.insert(echoed.end(), rows.begin(), rows.end());
        expected += block(rows, bytes_of_rows, header);
    }
    converted c = convert(memory_source(dos(source)));
    EXPECT_EQ(c.result, font_result::end_of_input);
    EXPECT_EQ(c.output, dos(expected) + "\x1A");
    EXPECT_EQ(c.echo, dos(echo(echoed)));
}

TEST(ReadingLoop, GlyphLargerThanTheBufferComesOutWhole)
{
    std::vector<std::string> huge = glyph_rows(dos_input_buffer_size + 7);
    std::vector<std::string> small = glyph_rows(1);
    std::string source = ":41\n", expected = block(huge, bytes_of_rows, ":41\n") + block(small, bytes_of_rows, ":42\n");
    for (const std::string &row : huge)
        source += row;
    source += ":42\n";
    for (const std::string &row : small)
        source += row;
    converted c = convert(memory_source(dos(source)));
    EXPECT_EQ(c.output, dos(expected) + "\x1A");
    EXPECT_EQ(c.echo, dos(echo(std::vector<std::string>{":41\n"} + huge + std::vector<std::string>{":42\n"} + small)));
}

// A glyph whose lines are all usual ones is taken whole from the buffer;
// any odd line in it or before it, wherever it stands, sends the glyph to
// the general loop, and the conversion must not tell the difference.
TEST(ReadingLoop, OddLinesAnywhereInAGlyphConvertAsTheRulesSay)
{
    using namespace std::string_literals;
    const std::vector<std::string> odd_lines = {
        "\r\n",                        // a blank line among the rows
        ":3A\r\n",                      // a header among the rows
        "\x81\x97\0\x81\x97; nul\r\n"s,    // a NUL
        "\x81\x97\r\x81\x97; lone cr\r\n", // a lone CR
        "\x81\x97\x81\x97; cr cr\r\r\n",
        std::string(62, 'x') + "\r\n",   // its LF the last byte of a block
        std::string(63, 'x') + "\r\n",   // its LF just past it
        std::string(40, 'x') + "\n",      // longer than a fixed-size copy, LF alone
        "\x81\x97\x81\x97; no line end",
    };
    const std::string glyph = zero_source + "\r\n";
    const std::size_t line_starts[] = {0, 5, 26, 47, 68, 89, 110, 131, 152, 173};
    for (const std::string &odd : odd_lines) {
        for (std::size_t at : line_starts) {
            for (std::size_t blank_lines : {0, 1, 4}) {
                std::string source = glyph;
                for (std::size_t i = 0; i < blank_lines; i++)
                    source += "\r\n";
                source += glyph.substr(0, at) + odd + glyph.substr(at) + glyph;
                const reference_result expected = reference_convert(source);
                for (std::size_t buffer_size : {dos_input_buffer_size, std::size_t{100}, std::size_t{300}}) {
                    converted c = convert(memory_source(source), buffer_size);
                    ASSERT_EQ(c.output, expected.output) << at << " " << odd << " buffer " << buffer_size;
                    ASSERT_EQ(c.echo, expected.echo) << at << " " << odd << " buffer " << buffer_size;
                }
            }
        }
    }
}

#if !defined(_WIN32) // the misbehaving descriptors are POSIX pipes, sockets and files

// The help screen's zero, with a long header remark, NULs, lone CRs and
// stray headers: the same conversion whatever the reads and the buffer.
TEST(ReadingLoop, ShortReadsAndSmallBuffersConvertTheSame)
{
    using namespace std::string_literals;
    const std::string source = zero_source + ":31 " + std::string(70, 'r') + "\r\n" + zero_source.substr(5) +
                               ":32\r\n:33\0x\r\n"s + zero_source.substr(5, 40) + "\r" + zero_source.substr(45);
    const reference_result expected = reference_convert(source);
    for (std::size_t per_read : {1, 3, 64}) {
        for (std::size_t buffer_size : {1, 4, 19, 1000}) {
            trickling_source trickle(source, per_read);
            converted c = convert(descriptor_source(trickle.fd), buffer_size);
            EXPECT_EQ(c.output, expected.output) << per_read << " bytes a read, buffer of " << buffer_size;
            EXPECT_EQ(c.echo, expected.echo) << per_read << " bytes a read, buffer of " << buffer_size;
        }
    }
}

TEST(ReadingLoop, ReadErrorInTheMiddleStopsTheLoop)
{
    failing_source failing(zero_source + zero_source.substr(0, 10));
    converted c = convert(descriptor_source(failing.fd));
    EXPECT_EQ(c.result, font_result::read_error);
    EXPECT_EQ(c.output, zero_block);
}

// A font whose output is far larger than the output buffer.
std::string font_of_zeros()
{
    std::string source;
    while (source.size() < 8 * dos_output_buffer_size)
        source += zero_source;
    return source;
}

// Once ANK8H.FNT cannot be written, nothing more is read: the reading
// stops soon after the failed flush.
TEST(ReadingLoop, WriteErrorStopsTheLoop)
{
    trickling_source input(font_of_zeros(), 4096);
    size_limited_file output(dos_output_buffer_size + 100);
    dos_input in;
    dos_output out, console;
    std::string echo_bytes;
    dos_open(in, descriptor_source(input.fd));
    dos_open(out, descriptor_sink(output.fd));
    dos_open(console, memory_sink(echo_bytes));
    EXPECT_EQ(read_font(in, out, console), font_result::write_error);
    EXPECT_LT(input.fed(), 3 * dos_output_buffer_size);
    dos_close(in);
    dos_close(out);
}

// The same with the whole font in the input buffer: every glyph after the
// first is taken whole, without a refill, and the failed write must stop
// the loop all the same.
TEST(ReadingLoop, WriteErrorStopsTheLoopWithoutARefill)
{
    const std::string source = font_of_zeros();
    size_limited_file output(dos_output_buffer_size + 100);
    dos_input in;
    dos_output out, console;
    std::string echo_bytes;
    dos_open(in, memory_source(source), source.size());
    dos_open(out, descriptor_sink(output.fd));
    dos_open(console, memory_sink(echo_bytes));
    EXPECT_EQ(read_font(in, out, console), font_result::write_error);
    EXPECT_LT(in.begin, 2 * dos_output_buffer_size);
    dos_close(out);
}

#endif

} // namespace
