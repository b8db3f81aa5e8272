// SPDX-License-Identifier: MIT
// The glyph writer: the assembler block of a glyph, and the end marker.
#include "glyph_writer.h"

#include "ank_fnt_layout.h"
#include "dos_block.h"
#include "glyph_shape.h"
#include "row_packing.h"
#include "written_out_loop.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

using dos_detail::formatted_size;
using dos_detail::put_formatted;
using dos_detail::put_plain;

constexpr dos_format comment_line{ank_fnt_row_quote, {}};
constexpr dos_format data_line_end{ank_fnt_header_quote, {}};
static_assert(last_glyph_slot == ank_fnt_rows, "a glyph's rows are the slots after its header");

// Writes the quoting line. It always ends the line, also where the quoted
// line had no line end, so that the next output line never lands inside it.
void write_quoted(dos_output &fp_o, const dos_format &format, dos_line line)
{
    dos_print_line(fp_o, format, {line.text, true});
}

// Calls each(row) for the rows of a glyph's slots, the slots after its header.
template <class Slots, class Each>
[[gnu::always_inline]] inline void for_each_row(const Slots &font_buf, Each &&each)
{
    for_each_index<ank_fnt_rows>([&](auto row_ct) { each(font_buf[row_ct + 1]); });
}

// "H'0XX," for every row byte, rounded up to eight bytes so that one move
// copies it. The last row's copy reaches past the data bytes, which end
// without a comma, by the padding and the comma: into the next line's place
// in a block, into the output buffer's spill at worst.
constexpr std::size_t hex_entry_size = std::bit_ceil(ank_fnt_byte_size + 1);
static_assert(hex_entry_size == sizeof(std::uint64_t));
constexpr std::size_t data_bytes_overhang = hex_entry_size - ank_fnt_byte_size;
static_assert(data_bytes_overhang <= dos_output_spill);
using hex_entry = std::array<char, hex_entry_size>;

constexpr std::array<hex_entry, 256> hex_constants = [] {
    std::array<hex_entry, 256> table{};
    for (std::size_t value = 0; value < table.size(); value++) {
        std::array<char, ank_fnt_byte_size> text = ank_fnt_byte(static_cast<std::uint8_t>(value));
        std::copy(text.begin(), text.end(), table[value].begin());
        table[value][ank_fnt_byte_size] = ank_fnt_byte_separator;
    }
    return table;
}();

// Puts "\t.DATA.B\t" and the eight row bytes, "H'0XX" each, joined by
// ","; writes data_bytes_overhang bytes past them.
template <class Slots>
char *put_data_bytes(char *p, const Slots &font_buf)
{
    char *start = std::copy(ank_fnt_directive.begin(), ank_fnt_directive.end(), p);
    for_each_row(font_buf, [&](dos_line row) {
        std::memcpy(start, hex_constants[encode_row_simd(row.text)].data(), hex_entry_size);
        start += ank_fnt_byte_size + 1;
    });
    return p + ank_fnt_data_bytes_size; // without the last comma
}

// The bytes of a glyph's block: its empty line, eight comment lines, the
// data line. Each quoting line is counted with its CR LF.
template <class Slots>
std::size_t glyph_block_size(const Slots &font_buf)
{
    std::size_t size = 2 + ank_fnt_data_bytes_size + formatted_size(data_line_end, font_buf[0]);
    for_each_row(font_buf, [&](dos_line row) { size += formatted_size(comment_line, row); });
    return size;
}

// The block put straight into the output buffer, with one room check: fewer
// instructions than the writes one by one below. The slots are any
// sequence that gives dos_line by index: for a glyph of the usual shape
// its lengths are constants, and the copies fold into fixed-size moves.
template <class Slots>
char *put_block(char *p, const Slots &font_buf)
{
    p = put_plain(p, "\r\n");
    for_each_row(font_buf, [&](dos_line row) { p = put_formatted(p, comment_line, {row.text, true}); });
    p = put_data_bytes(p, font_buf);
    return put_formatted(p, data_line_end, {font_buf[0].text, true});
}

} // namespace

void write_glyph(glyph_view font_buf, dos_output &fp_o)
{
    if (char *block = dos_block_begin(fp_o, glyph_block_size(font_buf)))
        return dos_block_end(fp_o, put_block(block, font_buf));
    dos_write(fp_o, "\n");
    for (std::size_t row_ct = 1; row_ct <= last_glyph_slot; row_ct++)
        write_quoted(fp_o, comment_line, font_buf[row_ct]);
    char data_line[ank_fnt_data_bytes_size + data_bytes_overhang];
    dos_write_plain(fp_o, {data_line, static_cast<std::size_t>(put_data_bytes(data_line, font_buf) - data_line)});
    write_quoted(fp_o, data_line_end, font_buf[0]);
}

void write_shaped_glyph(const char *glyph, dos_output &fp_o)
{
    shaped_slots font_buf{glyph};
    if (char *block = dos_block_begin(fp_o, glyph_block_size(font_buf)))
        return dos_block_end(fp_o, put_block(block, font_buf));
    glyph_lines lines;
    for (std::size_t slot = 0; slot < lines.size(); slot++)
        lines[slot] = font_buf[slot];
    write_glyph(lines, fp_o);
}

void write_end_marker(dos_output &fp_o)
{
    dos_write(fp_o, ank_fnt_end);
}
