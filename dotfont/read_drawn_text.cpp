// SPDX-License-Identifier: MIT
// The drawn format as people type it on other systems: UTF-8 (with or
// without a byte-order mark), UTF-16 with one, or Shift-JIS; LF or CR LF;
// '＠', '@' or '#' for a dot and '　', '.' or a space for a clear cell. A
// header ':' and the hexadecimal code starts a glyph, its next eight lines
// that are not empty are its rows, anything after a row's eighth cell is
// its remark. The text is decoded to UTF-8 first, by the platform layer.
#include "font_readers.h"

#include "font_source.h"
#include "hex_digits.h"
#include "platform.h"
#include "text_lines.h"
#include "utf8.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";
constexpr std::size_t rows_per_glyph = 8;
constexpr std::size_t cells_per_row = 8;

bool valid_utf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();)
        if (next_utf8(text, at) < 0)
            return false;
    return true;
}

// `text` in `encoding` as UTF-8; false, with the offset of the first byte
// that is not of that encoding, when it is not.
bool to_utf8(std::string_view text, platform_encoding encoding, std::string &utf8, std::string &error)
{
    const char *name = encoding == platform_encoding::utf16 ? "UTF-16" : "CP932";
    std::size_t bad_at = 0;
    if (platform_utf8_of(text, encoding, utf8, bad_at))
        return true;
    if (bad_at == std::string_view::npos)
        error = std::string("the system cannot convert from ") + name;
    else
        error = "the text is neither UTF-8 nor " + std::string(name) + " (byte " + std::to_string(bad_at + 1) +
                " is not a character of either)";
    return false;
}

bool decode(std::string_view bytes, std::string &utf8, std::string &error)
{
    if (bytes.starts_with(utf8_bom))
        bytes.remove_prefix(utf8_bom.size());
    else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return to_utf8(bytes, platform_encoding::utf16, utf8, error);
    if (valid_utf8(bytes)) {
        utf8 = bytes;
        return true;
    }
    return to_utf8(bytes, platform_encoding::shift_jis, utf8, error);
}

enum class cell { dot, clear, other };

cell cell_kind(long c)
{
    if (c == U'＠' || c == '@' || c == '#')
        return cell::dot;
    if (c == U'　' || c == '.' || c == ' ')
        return cell::clear;
    return cell::other;
}

// A row's byte, the leftmost dot in bit 0; cells after the first that is
// neither kind are clear. That character is left in `stray` unless it is
// the start of a remark (';' or a tab), which may follow fewer cells.
std::uint8_t row_byte(std::string_view row, long &stray)
{
    std::uint8_t byte = 0;
    std::size_t at = 0;
    stray = -1;
    for (std::size_t i = 0; i < cells_per_row && at < row.size(); i++) {
        long c = next_utf8(row, at);
        cell kind = cell_kind(c);
        if (kind == cell::other) {
            if (c != ';' && c != '\t')
                stray = c;
            break;
        }
        if (kind == cell::dot)
            byte = static_cast<std::uint8_t>(byte | 1u << i);
    }
    return byte;
}

// A character for a message: itself when it is printable ASCII, else its
// code point (the messages are Shift-JIS, and the character may be none).
std::string character_name(long c)
{
    if (c > 0x20 && c < 0x7F)
        return "'" + std::string(1, static_cast<char>(c)) + "'";
    char name[16];
    std::snprintf(name, sizeof name, "U+%04lX", c);
    return name;
}

struct glyph_in_progress {
    int code = -1; // -1: outside a glyph
    long header_line = 0;
    std::size_t rows = 0;
    std::array<std::uint8_t, rows_per_glyph> bytes{};
};

bool finish_glyph(glyph_in_progress &glyph, bitmap_font &font, std::string &error)
{
    if (glyph.code < 0)
        return true;
    if (glyph.rows < rows_per_glyph)
        font.warnings.push_back({glyph.header_line,
                                 "the glyph has " + std::to_string(glyph.rows) + " of its 8 rows: the rest are clear",
                                 "short-glyph"});
    bool added = add_table_glyph(font, glyph.code, glyph.bytes, error);
    glyph = {};
    return added;
}

bool take_line(std::string_view line, long number, glyph_in_progress &glyph, bitmap_font &font, std::string &error)
{
    if (line.empty())
        return true;
    if (line[0] == ':') {
        if (!finish_glyph(glyph, font, error))
            return false;
        glyph.code = header_code(line);
        glyph.header_line = number;
        if (glyph.code < 0)
            font.warnings.push_back({number, "a header that is not ':' and a hexadecimal code: its glyph is left out",
                                     "no-code"});
        glyph.rows = glyph.code < 0 ? rows_per_glyph : 0;
        return true;
    }
    if (glyph.code < 0 || glyph.rows == rows_per_glyph) {
        if (glyph.code >= 0 || glyph.header_line == 0)
            font.warnings.push_back({number, "a line outside any glyph: ignored", "stray-line"});
        return true;
    }
    long stray = -1;
    glyph.bytes[glyph.rows++] = row_byte(line, stray);
    if (stray >= 0)
        font.warnings.push_back({number, character_name(stray) +
                                             " is neither a dot ('@', '#') nor a clear cell ('.', ' '): it and the "
                                             "rest of the row are clear",
                                 "not-a-cell"});
    return true;
}

} // namespace

bool read_drawn_text(std::string_view bytes, bitmap_font &font, std::string &error)
{
    std::string utf8;
    if (!decode(bytes, utf8, error))
        return false;
    text_lines lines{utf8};
    std::string_view line;
    glyph_in_progress glyph;
    while (next_line(lines, line))
        if (!take_line(line, lines.number, glyph, font, error))
            return false;
    if (!finish_glyph(glyph, font, error))
        return false;
    if (font.glyphs.empty()) {
        error = "no glyph: no header ':' and a hexadecimal code followed by rows";
        return false;
    }
    finish_table(font);
    return true;
}
