// SPDX-License-Identifier: MIT
// Format detection by the magic numbers and layouts of the formats.
#include "import/font_format.h"

#include "ank_fnt_layout.h"
#include "source/drawn_text_encoding.h"
#include "import/font_readers.h"
#include "text/hex_digits.h"
#include "source/text_lines.h"

#include <array>

namespace {

// The first bytes of the files FreeType reads for us: BDF, PCF, a Windows
// FON (an executable), a Windows FNT of version 2 or 3, TrueType and
// OpenType fonts and collections.
constexpr std::array<std::string_view, 9> freetype_magics = {
    "STARTFONT", "\x01" "fcp", "MZ", std::string_view("\x00\x02", 2), std::string_view("\x00\x03", 2),
    std::string_view("\x00\x01\x00\x00", 4), "true", "OTTO", "ttcf"};

// A .hex line: hexadecimal digits, ':', hexadecimal digits.
bool looks_like_hex_line(std::string_view line)
{
    std::size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos || colon + 1 == line.size())
        return false;
    for (std::size_t i = 0; i < line.size(); i++)
        if (i != colon && hex_digit(line[i]) < 0)
            return false;
    return true;
}

// The first line that is not empty, the text formats being told apart by it.
std::string_view first_text_line(std::string_view bytes)
{
    text_lines lines{bytes};
    std::string_view line;
    while (next_line(lines, line))
        if (!line.empty())
            return line;
    return {};
}

} // namespace

std::optional<font_format> detect_format(std::string_view bytes)
{
    if (bytes.starts_with("\x36\x04") || bytes.starts_with("\x72\xB5\x4A\x86"))
        return font_format::psf;
    if (bytes.starts_with("FONTX2"))
        return font_format::fontx;
    for (std::string_view magic : freetype_magics)
        if (bytes.starts_with(magic))
            return font_format::freetype;
    std::string_view first = first_text_line(bytes);
    if (first.starts_with(utf8_byte_order_mark))
        first.remove_prefix(utf8_byte_order_mark.size());
    if (first.starts_with(ank_fnt_row_quote) || first.starts_with(ank_fnt_directive))
        return font_format::ank_fnt;
    if (looks_like_hex_line(first))
        return font_format::hex;
    if (first.starts_with(':') || utf16_order_of(bytes) != utf16_order::none)
        return font_format::drawn_text;
    return std::nullopt;
}

std::optional<font_format> format_named(std::string_view name)
{
    struct named {
        std::string_view name;
        font_format format;
    };
    constexpr std::array<named, 14> names = {{{"freetype", font_format::freetype}, {"psf", font_format::psf}, {"fontx", font_format::fontx},
                                              {"hex", font_format::hex}, {"raw", font_format::raw},
                                              {"ank", font_format::ank_fnt}, {"drawn", font_format::drawn_text},
                                              {"bdf", font_format::freetype}, {"pcf", font_format::freetype},
                                              {"fnt", font_format::freetype}, {"fon", font_format::freetype},
                                              {"ttf", font_format::freetype}, {"otf", font_format::freetype},
                                              {"otb", font_format::freetype}}};
    for (const named &entry : names)
        if (entry.name == name)
            return entry.format;
    return std::nullopt;
}

bool read_font_as(font_format format, std::string_view bytes, bitmap_font &font, std::string &error)
{
    switch (format) {
    case font_format::psf: return read_psf(bytes, font, error);
    case font_format::fontx: return read_fontx(bytes, font, error);
    case font_format::hex: return read_hex(bytes, font, error);
    case font_format::raw: return read_raw(bytes, font, error);
    case font_format::ank_fnt: return read_ank_fnt(bytes, font, error);
    case font_format::drawn_text: return read_drawn_text(bytes, font, error);
    case font_format::freetype: return read_freetype(bytes, font, error);
    }
    return false;
}
