// SPDX-License-Identifier: MIT
// The drawn format as people type it on other systems: UTF-8 or UTF-16
// (with or without a byte-order mark), Shift-JIS, or Shift-JIS with lines
// in UTF-8 (drawn_text_encoding.h); LF or CR LF;
// '＠', '@' or '#' for a dot and '　', '.' or a space for a clear cell. A
// header ':' and the hexadecimal code starts a glyph, its next eight lines
// that are not empty are its rows, anything after a row's eighth cell is
// its remark. The text is decoded to UTF-8 first; it ends at a Ctrl-Z.
#include "import/font_readers.h"

#include "source/drawn_text_encoding.h"
#include "source/font_source.h"
#include "source/text_lines.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr std::size_t rows_per_glyph = 8;
constexpr std::size_t cells_per_row = 8;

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

// The glyph headers in the text after the Ctrl-Z that ends the font, as
// `cat` leaves them when it joins fonts: each file ending in a Ctrl-Z, the
// next perhaps starting with a byte-order mark.
std::size_t headers_in(std::string_view text)
{
    std::size_t headers = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        line.remove_prefix(std::min(line.find_first_not_of('\x1A'), line.size()));
        if (line.starts_with(utf8_byte_order_mark))
            line.remove_prefix(utf8_byte_order_mark.size());
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        headers += header_code(line) >= 0;
        at = end + 1;
    }
    return headers;
}

void warn_of_glyphs_after_end(const decoded_text &text, bitmap_font &font)
{
    std::size_t dropped = headers_in(text.after_end);
    if (dropped == 0)
        return;
    long line = 1 + static_cast<long>(std::count(text.utf8.begin(), text.utf8.end(), '\n'));
    std::string glyphs = dropped == 1 ? "the glyph after it is" : "the " + std::to_string(dropped) + " glyphs after it are";
    font.warnings.push_back({line,
                             "the font ends at this Ctrl-Z, as it does for dotasm: " + glyphs +
                                 " left out; where fonts were joined, delete the Ctrl-Z byte at the end of the first "
                                 "file, or give import each file as a SOURCE of its own",
                             "after-ctrl-z"});
}

} // namespace

bool probe_drawn_text(const format_probe &file)
{
    return file.first_line.starts_with(':') || utf16_order_of(file.bytes) != utf16_order::none;
}

bool read_drawn_text(std::string_view bytes, bitmap_font &font, std::string &error)
{
    decoded_text text;
    if (!decode_drawn_text(bytes, text, error))
        return false;
    text_lines lines{text.utf8};
    std::string_view line;
    glyph_in_progress glyph;
    while (next_line(lines, line))
        if (!take_line(line, lines.number, glyph, font, error))
            return false;
    if (!finish_glyph(glyph, font, error))
        return false;
    warn_of_glyphs_after_end(text, font);
    if (font.glyphs.empty()) {
        error = "no glyph: no header ':' and a hexadecimal code followed by rows";
        return false;
    }
    finish_table(font);
    return true;
}
