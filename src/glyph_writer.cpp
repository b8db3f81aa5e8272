// The glyph writer: packs each dot row into a byte and writes the block.
#include "glyph_writer.h"

#include "dos_output.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using namespace dos_detail;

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

} // namespace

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

// With SSE2, one comparison for all eight cells: a conversion of a 10 MB
// font took 89 million instructions with the loop above, 68 million so.
std::uint8_t encode_row_simd(std::string_view row)
{
#if defined(__SSE2__)
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row.data()));
    __m128i dots = _mm_cmpeq_epi16(bytes, _mm_set1_epi16(static_cast<short>(AAA)));
    unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(dots, dots))) & 0xFF;
    if (row.size() < sizeof(font::bufc)) // a cell cut by the row's end, or past it, is clear
        bits &= (1u << row.size() / 2) - 1;
    return static_cast<std::uint8_t>(bits);
#else
    return encode_row(row);
#endif
}

namespace {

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

// "H'0XX," for every row byte, eight bytes each so that one move copies it.
constexpr std::size_t hex_entry_size = 8;
using hex_entry = std::array<char, hex_entry_size>;

constexpr std::array<hex_entry, 256> hex_constants = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<hex_entry, 256> table{};
    for (unsigned value = 0; value < table.size(); value++)
        table[value] = {'H', '\'', '0', digits[value >> 4], digits[value & 0xF], ','};
    return table;
}();

// Puts "\t.DATA.B\t" and the eight row bytes, "H'0XX" each, joined by
// ","; writes up to hex_entry_size bytes past them.
char *put_data_bytes(char *p, glyph_view font_buf)
{
    char *start = std::copy(directive.begin(), directive.end(), p);
    for (std::size_t row_ct = 1; row_ct <= 8; row_ct++) {
        std::memcpy(start, hex_constants[encode_row_simd(font_buf[row_ct].text)].data(), hex_entry_size);
        start += hex_constant_size + 1;
    }
    return p + data_bytes_size; // without the last comma
}

// The bytes of a glyph's block: its empty line, eight comment lines, the
// data line. Each quoting line is counted with its CR LF.
std::size_t block_size(glyph_view font_buf)
{
    std::size_t size = 2 + data_bytes_size + formatted_size(data_line_end, font_buf[0]);
    for (std::size_t row_ct = 1; row_ct <= 8; row_ct++)
        size += formatted_size(comment_line, font_buf[row_ct]);
    return size;
}

// The block put straight into the output buffer, with one room check: a
// 10 MB font took 75 million instructions with the writes one by one below,
// 68 million so.
char *put_block(char *p, glyph_view font_buf)
{
    p = put_plain(p, "\r\n");
    for (std::size_t row_ct = 1; row_ct <= 8; row_ct++)
        p = put_formatted(p, comment_line, {font_buf[row_ct].text, true});
    p = put_data_bytes(p, font_buf);
    return put_formatted(p, data_line_end, {font_buf[0].text, true});
}

} // namespace

void write_glyph(glyph_view font_buf, dos_output &fp_o)
{
    if (char *block = dos_block_begin(fp_o, block_size(font_buf)))
        return dos_block_end(fp_o, put_block(block, font_buf));
    dos_write(fp_o, "\n");
    for (std::size_t row_ct = 1; row_ct <= 8; row_ct++)
        write_quoted(fp_o, comment_line, font_buf[row_ct]);
    char data_line[data_bytes_size + hex_entry_size];
    dos_write_plain(fp_o, {data_line, static_cast<std::size_t>(put_data_bytes(data_line, font_buf) - data_line)});
    write_quoted(fp_o, data_line_end, font_buf[0]);
}

void write_end_marker(dos_output &fp_o)
{
    dos_write(fp_o, "\x1A");
}
