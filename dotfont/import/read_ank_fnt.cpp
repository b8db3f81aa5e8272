// SPDX-License-Identifier: MIT
// ANK8H.FNT back to glyphs, in the layout that dotasm writes
// (ank_fnt_layout.h). The data bytes are what the device gets, so they are
// the glyph; a quoted row drawn otherwise is warned about.
#include "import/font_readers.h"

#include "source/font_source.h"
#include "text/hex_digits.h"
#include "ank_fnt_layout.h"
#include "row_packing.h"
#include "source/text_lines.h"
#include "text/translation.h"

#include <array>
#include <cstdint>

namespace {

// One number sizes both sides of the comparison: the quoted rows and the data bytes, byte n
// belonging to row n.
constexpr std::size_t rows_per_glyph = ank_fnt_rows;

// The text is a view and not a copy, so the characters it points at must stay in memory until
// check_drawings has run.
struct quoted_row {
    std::string_view text;
    long line = 0;
};

// The eight bytes and the header of a data line; false for any other line.
bool parse_data_line(std::string_view line, std::array<std::uint8_t, rows_per_glyph> &bytes,
                     std::string_view &header)
{
    if (!line.starts_with(ank_fnt_directive))
        return false;
    line.remove_prefix(ank_fnt_directive.size());
    for (std::size_t i = 0; i < rows_per_glyph; i++) {
        if (i > 0 && !line.starts_with(ank_fnt_byte_separator))
            return false;
        // The 1 is the separator just matched, so it has to follow the length of
        // ank_fnt_byte_separator.
        line.remove_prefix(i > 0 ? 1 : 0);
        // The length is tested first because the two digits are then read by index, which checks
        // no bounds.
        if (line.size() < ank_fnt_byte_size || !line.starts_with(ank_fnt_byte_prefix))
            return false;
        int high = hex_digit(line[ank_fnt_byte_prefix.size()]), low = hex_digit(line[ank_fnt_byte_prefix.size() + 1]);
        if (high < 0 || low < 0)
            return false;
        // The digits 3 and C give 3 << 4 | 12, which is 0x3C. When a later byte fails to parse,
        // those already stored stay in the caller's array.
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
        line.remove_prefix(ank_fnt_byte_size);
    }
    if (!line.starts_with(ank_fnt_header_quote))
        return false;
    header = line.substr(ank_fnt_header_quote.size());
    return true;
}

std::string data_byte_text(std::uint8_t value)
{
    std::array<char, ank_fnt_byte_size> text = ank_fnt_byte(value);
    return {text.begin(), text.end()};
}

void check_drawings(const std::array<quoted_row, rows_per_glyph> &rows, std::size_t quoted,
                    const std::array<std::uint8_t, rows_per_glyph> &bytes, std::string_view header,
                    bitmap_font &font)
{
    // With fewer or more rows than eight it is unclear which row belongs to which byte, so nothing
    // is compared; the caller adds the glyph from its bytes all the same.
    if (quoted != rows_per_glyph)
        return;
    for (std::size_t row = 0; row < rows_per_glyph; row++) {
        std::uint8_t drawn = encode_row(rows[row].text);
        if (drawn != bytes[row])
            font.warnings.push_back({rows[row].line,
                                     format_text(_("row %s of '%s' is drawn as %s but its .DATA.B byte is %s: the "
                                                   "byte is taken"),
                                                 {std::to_string(row), header, data_byte_text(drawn),
                                                  data_byte_text(bytes[row])}),
                                     "drawing-mismatch"});
    }
}

} // namespace

// Either kind of line may come first, since a data line needs no drawing before it.
bool probe_ank_fnt(const format_probe &file)
{
    return file.first_line.starts_with(ank_fnt_row_quote) || file.first_line.starts_with(ank_fnt_directive);
}

bool read_ank_fnt(std::string_view bytes, bitmap_font &font, std::string &error)
{
    text_lines lines{bytes};
    std::string_view line;
    std::array<quoted_row, rows_per_glyph> rows;
    std::size_t quoted = 0; // rows quoted since the last data line
    while (next_line(lines, line)) {
        std::array<std::uint8_t, rows_per_glyph> data{};
        std::string_view header;
        // An empty line leaves the count alone: four rows, a gap and four more still make a full
        // drawing.
        if (line.empty())
            continue;
        if (line.starts_with(ank_fnt_row_quote)) {
            if (quoted < rows_per_glyph)
                rows[quoted] = {line.substr(ank_fnt_row_quote.size()), lines.number};
            // Rows past the eighth are counted but not stored, so nine rows leave 9 here and the
            // comparison is skipped.
            quoted++;
        } else if (parse_data_line(line, data, header)) {
            check_drawings(rows, quoted, data, header, font);
            // The old rows stay in the array, but the count reaches eight again only after all of
            // them are overwritten.
            quoted = 0;
            int code = header_code(header);
            // A glyph that cannot be added ends the reading, while a header without a code costs
            // only its own glyph and a warning.
            if (code >= 0 && !add_table_glyph(font, code, data, error))
                return false;
            if (code < 0)
                font.warnings.push_back({lines.number,
                                         format_text(_("the glyph's header '%s' is not ':' and a hexadecimal code: "
                                                       "left out"),
                                                     {header}),
                                         "no-code"});
        } else {
            error = format_text(_("line %s is neither a quoted row nor a .DATA.B line with eight H'0XX bytes and a "
                                  "header"),
                                {std::to_string(lines.number)});
            return false;
        }
    }
    // Reached with no glyphs by empty input, by quoted rows alone, or when every header lacked a
    // code.
    if (font.glyphs.empty()) {
        error = _("no .DATA.B line with a glyph code");
        return false;
    }
    finish_table(font);
    return true;
}
