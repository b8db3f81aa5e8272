// The glyph writer: packs each dot row into a byte and writes the block.
#include "glyph_writer.h"

#include "dos_output.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// '＠' in Shift-JIS, the bytes 0x81 0x97 read as a little-endian cell.
constexpr std::uint16_t AAA = 0x9781;

constexpr std::size_t cells_per_row = 8;

// The first sixteen bytes of a row line, where its eight cells are.
struct font {
    unsigned char bufc[2 * cells_per_row];
};

std::uint16_t bufi(const font &f, std::size_t i)
{
    return static_cast<std::uint16_t>(f.bufc[2 * i] | f.bufc[2 * i + 1] << 8);
}

// The byte of one row: cell i (bytes 2i and 2i+1) sets bit i when it is '＠'.
std::uint8_t encode_row(std::string_view row)
{
    font font_wk;
    if (row.size() >= sizeof font_wk.bufc) {
        std::memcpy(font_wk.bufc, row.data(), sizeof font_wk.bufc);
    } else { // cells past the end of the row are clear
        std::memset(font_wk.bufc, 0, sizeof font_wk.bufc);
        std::memcpy(font_wk.bufc, row.data(), row.size());
    }
    unsigned row_dat = 0;
    for (std::size_t i = 0; i < cells_per_row; i++) {
        unsigned set = bufi(font_wk, i) == AAA; // no branch: dots are unpredictable
        row_dat = row_dat >> 1 | set << 7;
    }
    return static_cast<std::uint8_t>(row_dat);
}

constexpr dos_format comment_line = "\t\t; %s";
constexpr std::string_view directive = "\t.DATA.B\t";
constexpr std::size_t hex_constant_size = 5; // H'nnn
constexpr std::size_t data_bytes_size = directive.size() + 8 * hex_constant_size + 7; // and seven commas
constexpr dos_format data_line_end = "\t; %s";

// Writes the quoting line. It always ends the line, also where the quoted
// line had no line end, so that the next output line never lands inside it.
void write_quoted(dos_output &fp_o, const dos_format &format, dos_line line)
{
    dos_print_line(fp_o, format, {line.text, true});
}

// Appends "H'%03X" for a value below 0x1000.
char *put_hex_constant(char *p, unsigned value)
{
    constexpr char digits[] = "0123456789ABCDEF";
    *p++ = 'H';
    *p++ = '\'';
    *p++ = digits[value >> 8 & 0xF];
    *p++ = digits[value >> 4 & 0xF];
    *p++ = digits[value & 0xF];
    return p;
}

// "\t.DATA.B\t" and the eight row bytes, "H'nnn" each, joined by ",".
std::string_view format_data_bytes(const glyph_lines &font_buf, char (&out)[data_bytes_size])
{
    char *p = out;
    p = std::copy(directive.begin(), directive.end(), p);
    for (std::size_t row_ct = 1; row_ct <= 8; row_ct++) {
        p = put_hex_constant(p, encode_row(font_buf[row_ct].text));
        if (row_ct < 8)
            *p++ = ',';
    }
    return {out, static_cast<std::size_t>(p - out)};
}

} // namespace

void write_glyph(const glyph_lines &font_buf, dos_output &fp_o)
{
    dos_write(fp_o, "\n");
    for (std::size_t row_ct = 1; row_ct <= 8; row_ct++)
        write_quoted(fp_o, comment_line, font_buf[row_ct]);
    char data_line[data_bytes_size];
    dos_write(fp_o, format_data_bytes(font_buf, data_line));
    write_quoted(fp_o, data_line_end, font_buf[0]);
}

void write_end_marker(dos_output &fp_o)
{
    dos_write(fp_o, "\x1A");
}
