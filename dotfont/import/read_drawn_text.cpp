// SPDX-License-Identifier: MIT
// The drawn format as people type it on other systems: UTF-8 or UTF-16
// (with or without a byte-order mark), Shift-JIS, or Shift-JIS with lines
// in UTF-8 (drawn_text_encoding.h); LF or CR LF;
// '＠', '@' or '#' for a dot and '　', '.' or a space for a clear cell,
// anything after a row's eighth cell its remark. Its lines are read by the
// one reading of a drawn source, so that they make exactly the glyphs that
// dotasm makes of them: a font drawn for dotasm in Shift-JIS as it is, its
// rows as dotasm reads them, any other text decoded to UTF-8 first. It
// ends at a Ctrl-Z.
#include "import/font_readers.h"

#include "source/drawn_text_encoding.h"
#include "check/font_checks.h"
#include "source/read_drawn_source.h"
#include "text/utf8.h"
#include "text/translation.h"

#include <algorithm>
#include <cstdio>

namespace {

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

// Takes the glyphs that dotasm writes from the text, grouped as dotasm
// groups them; a group that dotasm drops is dropped with check's warning.
// In a font drawn for dotasm a row keeps the byte that dotasm makes of it,
// unless the row is a UTF-8 line; every other row is read by import's
// cells.
struct drawn_text_reader {
    bitmap_font &font;
    std::string &error;
    bool shift_jis;  // the text is the file's own Shift-JIS, else UTF-8
    bool at_ctrl_z;  // the text ended at a Ctrl-Z
    bool fits = true; // every glyph fitted in the font's memory

    // The text of the source in a message, which is Shift-JIS: text decoded
    // from another encoding is UTF-8 by now, and shown as ASCII.
    std::string quoted(std::string_view text) const { return shift_jis ? std::string(text) : printable_ascii_of(text); }

    void warn_dropped(const dropped_glyph &group, std::string_view header, long line)
    {
        dropped_glyph told = group;
        told.first_text = quoted(group.first_text);
        font.warnings.push_back({line, dropped_group_message(told, quoted(header), at_ctrl_z),
                                 std::string(name_of(diagnostic_kind::dropped_glyph).name)});
    }
    std::uint8_t row_of(const font_glyph &glyph, std::size_t row)
    {
        const std::string &text = glyph.text[row + 1];
        if (shift_jis && !is_utf8_beyond_ascii(text))
            return glyph.rows[row];
        long stray = -1;
        std::uint8_t byte = row_byte(text, stray);
        if (stray >= 0)
            font.warnings.push_back({glyph.line[row + 1],
                                     format_text(_("%s is neither a dot ('@', '#') nor a clear cell ('.', ' '): it "
                                                   "and the rest of the row are clear"),
                                                 {character_name(stray)}),
                                     "not-a-cell"});
        return byte;
    }
    void take_glyph(const font_glyph &glyph)
    {
        if (glyph.code < 0) {
            font.warnings.push_back(
                {glyph.line[0], _("a header that is not ':' and a hexadecimal code: its glyph is left out"), "no-code"});
            return;
        }
        glyph_rows rows{};
        for (std::size_t row = 0; row < rows.size(); row++)
            rows[row] = row_of(glyph, row);
        fits = fits && add_table_glyph(font, glyph.code, rows, error);
    }
    void line(const font_source &source, const source_line &line)
    {
        if (source.group_dropped)
            warn_dropped(source.dropped, line.text, line.number);
        if (source.glyph_completed)
            take_glyph(source.glyph);
    }
    bool stopped() const { return !fits; }
    void end(const font_source &source, const source_line &)
    {
        if (source.group_dropped)
            warn_dropped(source.dropped, "", source.dropped.first_line);
    }
};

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
    std::string message =
        dropped == 1 ? _("the font ends at this Ctrl-Z, as it does for dotasm: the glyph after it is left out; where "
                         "fonts were joined, delete the Ctrl-Z byte at the end of the first file, or give import each "
                         "file as a SOURCE of its own")
                     : format_text(_("the font ends at this Ctrl-Z, as it does for dotasm: the %s glyphs after it "
                                     "are left out; where fonts were joined, delete the Ctrl-Z byte at the end of the "
                                     "first file, or give import each file as a SOURCE of its own"),
                                   {std::to_string(dropped)});
    font.warnings.push_back({line, std::move(message),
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
    bool shift_jis = is_drawn_in_shift_jis(bytes);
    drawn_text_reader reader{font, error, shift_jis, text.ends_at_ctrl_z};
    read_drawn_bytes(shift_jis ? bytes : std::string_view(text.utf8), reader);
    if (!reader.fits)
        return false;
    warn_of_glyphs_after_end(text, font);
    if (font.glyphs.empty()) {
        error = _("no glyph: no header ':' and a hexadecimal code followed by rows");
        return false;
    }
    finish_table(font);
    return true;
}
