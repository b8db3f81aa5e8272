// SPDX-License-Identifier: MIT
// GNU Unifont's .hex: one glyph a line, "CODE:BITMAP" in hexadecimal, the
// code a Unicode code point and the bitmap the rows' bytes, leftmost dot in
// the most significant bit. 64 digits are a glyph 16 dots wide and 16 high
// (the double-width ones); any other even count is a glyph 8 dots wide.
#include "font_readers.h"

#include "hex_digits.h"
#include "text_lines.h"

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

// One glyph line into `glyph` and `code`; false for a line that is none.
bool parse_line(std::string_view line, bitmap_glyph &glyph, std::uint32_t &code)
{
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon > most_code_digits || !all_hex(line.substr(0, colon)))
        return false;
    std::string_view digits = line.substr(colon + 1);
    if (!all_hex(digits) || digits.size() % 2 != 0 || digits.size() > wide_glyph_digits)
        return false;
    code = 0;
    for (char c : line.substr(0, colon))
        code = code << 4 | static_cast<std::uint32_t>(hex_digit(c));
    if (code > last_code_point)
        return false;
    std::array<unsigned char, wide_glyph_digits / 2> rows{};
    for (std::size_t i = 0; i < digits.size() / 2; i++)
        rows[i] = static_cast<unsigned char>(hex_digit(digits[2 * i]) << 4 | hex_digit(digits[2 * i + 1]));
    int width = digits.size() == wide_glyph_digits ? 16 : 8;
    glyph = glyph_from_msb_rows(rows.data(), width, static_cast<int>(digits.size() / 2) / (width / 8));
    return true;
}

void note_size(const bitmap_glyph &glyph, bitmap_font &font)
{
    if (glyph.height > font.ascent)
        font.ascent = glyph.height;
    std::string size = std::to_string(glyph.width) + "x" + std::to_string(glyph.height);
    if (std::find(font.strikes.begin(), font.strikes.end(), size) == font.strikes.end())
        font.strikes.push_back(size);
}

} // namespace

bool read_hex(std::string_view bytes, bitmap_font &font, std::string &error)
{
    text_lines lines{bytes};
    std::string_view line;
    while (next_line(lines, line)) {
        if (line.empty())
            continue;
        bitmap_glyph glyph;
        std::uint32_t code = 0;
        if (!parse_line(line, glyph, code)) {
            error = "line " + std::to_string(lines.number) +
                    " is not a .hex glyph (a code of up to six hexadecimal digits, ':', and an even count of "
                    "up to 64 hexadecimal digits)";
            return false;
        }
        note_size(glyph, font);
        auto index = static_cast<std::uint32_t>(font.glyphs.size());
        if (!add_glyph(font, std::move(glyph), error) || !add_code(font, code, index, error))
            return false;
    }
    font.has_unicode_map = true;
    if (font.glyphs.empty()) {
        error = "no glyph in the .hex file";
        return false;
    }
    for (bitmap_glyph &glyph : font.glyphs)
        glyph.top = font.ascent;
    return true;
}
