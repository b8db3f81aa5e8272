// SPDX-License-Identifier: MIT
// Writing glyphs in the drawn format, laid out as the bundled sample font.
#include "source/drawn_writer.h"

#include "text/hex_digits.h"

#include <string_view>

namespace {

// Builds the whole font source in one string, glyph by glyph, and closes it with Ctrl-Z; a blank
// font is the same writing with all rows zero.
constexpr std::string_view dot = "\x81\x97";   // '＠' in Shift-JIS
constexpr std::string_view clear = "\x81\x40"; // '　' in Shift-JIS
constexpr std::string_view line_end = "\r\n";
constexpr char end_of_text = '\x1A';

void put_header(std::string &out, int code)
{
    out += ':';
    out += hex_digits(static_cast<std::uint8_t>(code));
    out += line_end;
}

void put_row(std::string &out, std::uint8_t row, int number)
{
    // The leftmost cell is the lowest bit: a row of 0x05 sets the first and third cells.
    for (int cell = 0; cell < 8; cell++)
        out += row >> cell & 1 ? dot : clear;
    out += "; ";
    out += static_cast<char>('0' + number);
    out += line_end;
}

} // namespace

std::string write_drawn_font(const std::vector<drawn_glyph> &glyphs)
{
    std::string out;
    for (std::size_t i = 0; i < glyphs.size(); i++) {
        // The blank line goes before each glyph but the first, so none stands between the last row
        // and the Ctrl-Z.
        if (i > 0)
            out += line_end;
        put_header(out, glyphs[i].code);
        for (int row = 0; row < 8; row++)
            put_row(out, glyphs[i].rows[static_cast<std::size_t>(row)], row);
    }
    out += end_of_text;
    return out;
}

std::string write_blank_font(const std::vector<int> &codes)
{
    std::vector<drawn_glyph> glyphs;
    for (int code : codes)
        glyphs.push_back({code, {}});
    return write_drawn_font(glyphs);
}
