// SPDX-License-Identifier: MIT
// GNU Unifont's .hex: one glyph a line, "CODE:BITMAP" in hexadecimal, the
// code a Unicode code point and the bitmap the rows' bytes, leftmost dot in
// the most significant bit. 64 digits are a glyph 16 dots wide and 16 high
// (the double-width ones); any other even count is a glyph 8 dots wide.
#include "import/font_readers.h"

#include "text/hex_digits.h"
#include "source/text_lines.h"
#include "text/translation.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr std::size_t wide_glyph_digits = 64;
constexpr std::size_t most_code_digits = 6;
constexpr std::uint32_t last_code_point = 0x10FFFF;


bool all_hex(std::string_view digits)
{
    for (char c : digits)
        if (hex_digit(c) < 0)
            return false;
    return !digits.empty();
}

// The glyph of a line, already parsed: its bytes' digits.
bitmap_glyph decode_glyph(std::string_view digits)
{
    std::array<unsigned char, wide_glyph_digits / 2> rows{};
    for (std::size_t i = 0; i < digits.size() / 2; i++)
        rows[i] = static_cast<unsigned char>(hex_digit(digits[2 * i]) << 4 | hex_digit(digits[2 * i + 1]));
    int width = digits.size() == wide_glyph_digits ? 16 : 8;
    return glyph_from_msb_rows(rows.data(), width, static_cast<int>(digits.size() / 2) / (width / 8));
}

// One glyph line's code and the digits of its bytes; false for a line that
// is none.
bool parse_line(std::string_view line, std::uint32_t &code, std::string_view &digits)
{
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon > most_code_digits || !all_hex(line.substr(0, colon)))
        return false;
    digits = line.substr(colon + 1);
    if (!all_hex(digits) || digits.size() % 2 != 0 || digits.size() > wide_glyph_digits)
        return false;
    code = 0;
    for (char c : line.substr(0, colon))
        code = code << 4 | static_cast<std::uint32_t>(hex_digit(c));
    return code <= last_code_point;
}

// Every glyph's size counts, decoded or not: the tallest sets the baseline.
void note_size(std::string_view digits, bitmap_font &font)
{
    int width = digits.size() == wide_glyph_digits ? 16 : 8;
    int height = static_cast<int>(digits.size() / 2) / (width / 8);
    if (height > font.ascent)
        font.ascent = height;
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (std::find(font.strikes.begin(), font.strikes.end(), size) == font.strikes.end())
        font.strikes.push_back(size);
}

} // namespace

bool probe_hex(const format_probe &file)
{
    std::string_view line = file.first_line;
    std::size_t colon = line.find(':');
    return colon != 0 && colon != std::string_view::npos && all_hex(line.substr(0, colon)) &&
           all_hex(line.substr(colon + 1));
}

bool read_hex(std::string_view bytes, bitmap_font &font, std::string &error)
{
    font.has_unicode_map = true;
    text_lines lines{bytes};
    std::string_view line;
    bool any = false;
    while (next_line(lines, line)) {
        if (line.empty())
            continue;
        std::uint32_t code = 0;
        std::string_view digits;
        if (!parse_line(line, code, digits)) {
            error = format_text(_("line %s is not a .hex glyph (a code of up to six hexadecimal digits, ':', and an "
                                  "even count of up to 64 hexadecimal digits)"),
                                {std::to_string(lines.number)});
            return false;
        }
        note_size(digits, font);
        any = true;
        if (!is_wanted(font, code))
            continue;
        auto index = static_cast<std::uint32_t>(font.glyphs.size());
        if (!add_glyph(font, decode_glyph(digits), error) || !add_code(font, code, index, error))
            return false;
    }
    if (!any) {
        error = _("no glyph in the .hex file");
        return false;
    }
    for (bitmap_glyph &glyph : font.glyphs)
        glyph.top = font.ascent;
    return true;
}
