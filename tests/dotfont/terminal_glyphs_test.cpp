// SPDX-License-Identifier: MIT
// dotfont's glyphs on a terminal: the grid's headers, its glyphs to a line
// and text set edge to edge, compared byte for byte with screens drawn here
// by hand.
#include "picture/terminal_glyphs.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

glyph_rows rows_of(const std::array<std::string_view, 8> &pattern)
{
    glyph_rows rows{};
    for (std::size_t row = 0; row < rows.size(); row++)
        for (std::size_t column = 0; column < pattern[row].size(); column++)
            rows[row] |= static_cast<std::uint8_t>((pattern[row][column] == '#') << column);
    return rows;
}

const glyph_rows letter_a = rows_of({"..##....", ".#..#...", "#....#..", "#....#..", "######..", "#....#..",
                                     "#....#..", "........"});
const glyph_rows letter_b = rows_of({"#####...", "#....#..", "#####...", "#....#..", "#....#..", "#####...",
                                     "........", "########"});
const glyph_rows diagonal = rows_of({"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..",
                                     "......#.", ".......#"});

// The third header is cut before the full-width character that would
// pass the glyph's width, and its tab shown escaped.
const std::string third_header = sjis(":43\tＡＢ");
const std::vector<grid_glyph> font = {{":41", letter_a}, {":42 B", letter_b}, {third_header, diagonal}};

std::string screen(std::span<const grid_glyph> glyphs, glyph_style style, int columns, bool with_headers = true)
{
    std::string bytes;
    byte_sink out = memory_sink(bytes);
    EXPECT_TRUE(write_glyph_grid(out, glyphs, style, columns, with_headers));
    return bytes;
}

const std::string third_header_shown = ":43<09>\n";
const std::string diagonal_lines = "#.......\n.#......\n..#.....\n...#....\n....#...\n.....#..\n......#.\n.......#\n";

// Headers are cut to the glyph's width; the whole screens of every style
// are the end-to-end tests' (show_test.cpp).
TEST(TerminalGlyphs, AsciiScreen)
{
    EXPECT_EQ(screen(font, glyph_style::ascii, 20), ":41       :42 B\n"
                                                    "..##....  #####...\n"
                                                    ".#..#...  #....#..\n"
                                                    "#....#..  #####...\n"
                                                    "#....#..  #....#..\n"
                                                    "######..  #....#..\n"
                                                    "#....#..  #####...\n"
                                                    "#....#..  ........\n"
                                                    "........  ########\n"
                                                    "\n" +
                                                        third_header_shown + diagonal_lines);
}

// A header in the glyph's eight columns: a control byte, which would move
// the cursor or begin an escape sequence, shown as its value; cut before
// the character or the escape that would pass the width, never inside.
TEST(TerminalGlyphs, HeadersAreCutWholeWithControlBytesShown)
{
    const struct {
        std::string header, shown;
    } cases[] = {
        {":41\x1b[31m", ":41<1b>["},
        {"\x1b]0;title\a", "<1b>]0;t"},
        {":4\x7f\x01", ":4<7f>"},
        {sjis(":43 Ａ\tB"), sjis(":43 Ａ")},
        {sjis(":4ＡＢＣ"), sjis(":4ＡＢＣ")},
        {sjis(":43ＡＢＣ"), sjis(":43ＡＢ")},
        {":41\r", ":41<0d>"},
        {":41 \x81", ":41"},
    };
    for (const auto &c : cases) {
        std::vector<grid_glyph> glyph = {{c.header, letter_a}};
        std::string shown = screen(glyph, glyph_style::ascii, 80);
        EXPECT_EQ(shown.substr(0, shown.find('\n')), c.shown) << c.header;
    }
}

// Glyphs to a line: as many as fit with two columns between them, and at
// least one however narrow the terminal.
TEST(TerminalGlyphs, GlyphsToALineFollowTheWidth)
{
    const struct {
        glyph_style style;
        int columns;
        std::size_t per_line;
    } cases[] = {
        {glyph_style::ascii, 80, 8}, {glyph_style::ascii, 28, 3}, {glyph_style::ascii, 27, 2},
        {glyph_style::ascii, 5, 1},  {glyph_style::blocks, 38, 4}, {glyph_style::wide, 51, 2},
        {glyph_style::wide, 52, 3},  {glyph_style::wide, 0, 1},
    };
    const std::vector<grid_glyph> many(10, {":41", letter_a});
    for (const auto &c : cases) {
        std::string shown = screen(many, c.style, c.columns);
        std::size_t first_line_end = shown.find('\n');
        std::size_t headers = 0;
        for (std::size_t at = 0; (at = shown.find(":41", at)) < first_line_end; at++)
            headers++;
        EXPECT_EQ(headers, c.per_line) << c.columns;
        std::size_t lines_of_glyphs = (many.size() + c.per_line - 1) / c.per_line;
        std::size_t lines = static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '\n'));
        EXPECT_EQ(lines, lines_of_glyphs * (1 + static_cast<std::size_t>(glyph_size(c.style).lines)) + lines_of_glyphs - 1)
            << c.columns;
    }
}

// Text is set edge to edge, as the device prints it: no headers, no gaps.
TEST(TerminalGlyphs, TextIsSetEdgeToEdge)
{
    EXPECT_EQ(screen(font, glyph_style::ascii, 20, false), "..##....#####...\n"
                                                           ".#..#...#....#..\n"
                                                           "#....#..#####...\n"
                                                           "#....#..#....#..\n"
                                                           "######..#....#..\n"
                                                           "#....#..#####...\n"
                                                           "#....#..........\n"
                                                           "........########\n" +
                                                               diagonal_lines);
}

TEST(TerminalGlyphs, StyleNames)
{
    glyph_style style = glyph_style::ascii;
    EXPECT_TRUE(parse_glyph_style("blocks", style));
    EXPECT_EQ(style, glyph_style::blocks);
    EXPECT_TRUE(parse_glyph_style("wide", style));
    EXPECT_EQ(style, glyph_style::wide);
    EXPECT_TRUE(parse_glyph_style("ascii", style));
    EXPECT_EQ(style, glyph_style::ascii);
    EXPECT_FALSE(parse_glyph_style("block", style));
    EXPECT_FALSE(parse_glyph_style("", style));
}

} // namespace
