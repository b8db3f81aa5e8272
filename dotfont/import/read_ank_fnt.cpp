// SPDX-License-Identifier: MIT
// ANK8H.FNT back to glyphs. Each block is eight quoted rows ("\t\t; " and
// the row as drawn) and a data line ("\t.DATA.B\t", eight "H'0XX" and
// "\t; " with the glyph's header). The data bytes are what the device gets,
// so they are the glyph; a quoted row drawn otherwise is warned about.
#include "import/font_readers.h"

#include "source/font_source.h"
#include "text/hex_digits.h"
#include "row_packing.h"
#include "source/text_lines.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::string_view quote_start = "\t\t; ";
constexpr std::string_view directive = "\t.DATA.B\t";
constexpr std::string_view header_start = "\t; ";
constexpr std::string_view hex_prefix = "H'0";
constexpr std::size_t rows_per_glyph = 8;


struct quoted_row {
    std::string_view text;
    long line = 0;
};

// The eight bytes and the header of a data line; false for any other line.
bool parse_data_line(std::string_view line, std::array<std::uint8_t, rows_per_glyph> &bytes,
                     std::string_view &header)
{
    if (!line.starts_with(directive))
        return false;
    line.remove_prefix(directive.size());
    for (std::size_t i = 0; i < rows_per_glyph; i++) {
        if (i > 0 && !line.starts_with(','))
            return false;
        line.remove_prefix(i > 0 ? 1 : 0);
        if (line.size() < hex_prefix.size() + 2 || !line.starts_with(hex_prefix))
            return false;
        int high = hex_digit(line[3]), low = hex_digit(line[4]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
        line.remove_prefix(hex_prefix.size() + 2);
    }
    if (!line.starts_with(header_start))
        return false;
    header = line.substr(header_start.size());
    return true;
}

std::string hex_byte(unsigned value)
{
    constexpr char digits[] = "0123456789ABCDEF";
    return {'H', '\'', '0', digits[value >> 4 & 0xF], digits[value & 0xF]};
}

void check_drawings(const std::array<quoted_row, rows_per_glyph> &rows, std::size_t quoted,
                    const std::array<std::uint8_t, rows_per_glyph> &bytes, std::string_view header,
                    bitmap_font &font)
{
    if (quoted != rows_per_glyph)
        return;
    for (std::size_t row = 0; row < rows_per_glyph; row++) {
        std::uint8_t drawn = encode_row(rows[row].text);
        if (drawn != bytes[row])
            font.warnings.push_back({rows[row].line,
                                     "row " + std::to_string(row) + " of '" + std::string(header) + "' is drawn as " +
                                         hex_byte(drawn) + " but its .DATA.B byte is " + hex_byte(bytes[row]) +
                                         ": the byte is taken",
                                     "drawing-mismatch"});
    }
}

} // namespace

bool read_ank_fnt(std::string_view bytes, bitmap_font &font, std::string &error)
{
    text_lines lines{bytes};
    std::string_view line;
    std::array<quoted_row, rows_per_glyph> rows;
    std::size_t quoted = 0; // rows quoted since the last data line
    while (next_line(lines, line)) {
        std::array<std::uint8_t, rows_per_glyph> data{};
        std::string_view header;
        if (line.empty())
            continue;
        if (line.starts_with(quote_start)) {
            if (quoted < rows_per_glyph)
                rows[quoted] = {line.substr(quote_start.size()), lines.number};
            quoted++;
        } else if (parse_data_line(line, data, header)) {
            check_drawings(rows, quoted, data, header, font);
            quoted = 0;
            int code = header_code(header);
            if (code >= 0 && !add_table_glyph(font, code, data, error))
                return false;
            if (code < 0)
                font.warnings.push_back({lines.number, "the glyph's header '" + std::string(header) +
                                                           "' is not ':' and a hexadecimal code: left out",
                                         "no-code"});
        } else {
            error = "line " + std::to_string(lines.number) +
                    " is neither a quoted row nor a .DATA.B line with eight H'0XX bytes and a header";
            return false;
        }
    }
    if (font.glyphs.empty()) {
        error = "no .DATA.B line with a glyph code";
        return false;
    }
    finish_table(font);
    return true;
}
