// The reading loop on memory: a glyph's lines stay in the input buffer
// while it is read, so glyphs that straddle a buffer fill, or that are
// larger than the buffer, must come out as they went in.
#include "dos_stream.h"
#include "font_reader.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

struct converted {
    std::string output, echo;
    font_result result;
};

converted convert_in_memory(const std::string &source)
{
    converted c;
    dos_input in;
    auto out = std::make_unique<dos_output>();
    auto console = std::make_unique<dos_output>();
    dos_open_memory(in, source);
    dos_open_memory(*out, c.output);
    dos_open_memory(*console, c.echo);
    c.result = read_font(in, *out, *console);
    dos_flush(*out);
    dos_flush(*console);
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
    for (std::size_t k = 0; source.size() < 3 * dos_buffer_size; k++) {
        std::string header = ":" + std::to_string(k) + "\n";
        std::vector<std::string> rows = glyph_rows(k % 53);
        source += header + "\n";
        echoed.insert(echoed.end(), {header, "\n"});
        for (const std::string &row : rows)
            source += row;
        echoed.insert(echoed.end(), rows.begin(), rows.end());
        expected += block(rows, bytes_of_rows, header);
    }
    converted c = convert_in_memory(dos(source));
    EXPECT_EQ(c.result, font_result::end_of_input);
    EXPECT_EQ(c.output, dos(expected));
    EXPECT_EQ(c.echo, dos(echo(echoed)));
}

TEST(ReadingLoop, GlyphLargerThanTheBufferComesOutWhole)
{
    std::vector<std::string> huge = glyph_rows(dos_buffer_size / 3);
    std::vector<std::string> small = glyph_rows(1);
    std::string source = ":41\n", expected = block(huge, bytes_of_rows, ":41\n") + block(small, bytes_of_rows, ":42\n");
    for (const std::string &row : huge)
        source += row;
    source += ":42\n";
    for (const std::string &row : small)
        source += row;
    converted c = convert_in_memory(dos(source));
    EXPECT_EQ(c.output, dos(expected));
}

} // namespace
