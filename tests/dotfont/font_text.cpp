// SPDX-License-Identifier: MIT
#include "font_text.h"

#include "test_support.h"

#include <cstdio>

// Builds font source text in memory for tests: glyph joins a header and its rows, glyph_of_code
// gives it one fixed drawing, and glyphs_from strings such glyphs together in code order.
std::string glyph(std::string_view header, const std::array<std::string_view, 8> &rows)
{
    std::string text = std::string(header) + "\r\n";
    for (std::size_t i = 0; i < rows.size(); i++)
        text += cells(rows[i]) + "; " + std::to_string(i) + "\r\n";
    return text;
}

std::string glyph_of_code(int code)
{
    char header[8];
    std::snprintf(header, sizeof header, ":%02X", code);
    return glyph(header,
                 {"..###...", ".#...#..", ".#..##..", ".#.#.#..", ".##..#..", ".#...#..", "..###...", "........"});
}

std::string glyphs_from(int first, int last)
{
    std::string text;
    // Both ends are included; a first above last gives empty text.
    for (int code = first; code <= last; code++)
        text += glyph_of_code(code);
    return text;
}
