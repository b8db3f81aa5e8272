// SPDX-License-Identifier: MIT
// The usual shape of a glyph as people draw it, after the blank line that
// parts it from the glyph before: a header of three bytes (":30") and
// eight rows of eight cells, "; " and the row number, each line ended by
// CR LF. (The blank line is taken before the glyph: the first glyph of a
// file, which has none, goes the usual way, which leaves the blank line
// after it, and every glyph after it then has the shape.) Where the input buffer holds a glyph
// of exactly this shape, the line ends, and so the lines, are known from a
// comparison of its CRs and LFs with those of the shape: the reading loop
// takes it whole and the writers are given lines of known lengths, which
// the compiler folds into fixed-size copies.
#pragma once

#include "dos_input.h"
#include "dos_line.h"
#include "glyph_grouping.h"
#include "line_scan.h"
#include "row_packing.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

inline constexpr std::size_t shaped_header_size = 3;                      // ":" and two hexadecimal digits
inline constexpr std::size_t shaped_row_size = 2 * cells_per_row + 3;     // the cells, "; " and the digit
inline constexpr std::size_t crlf_size = 2;
inline constexpr std::size_t shaped_lines_count = 1 + glyph_slots;        // the blank line and the glyph's

// Where line i of the shape starts: the blank line, the header, the rows.
constexpr std::size_t shaped_line_at(std::size_t i)
{
    constexpr std::size_t header_at = crlf_size, first_row_at = header_at + shaped_header_size + crlf_size;
    return i == 0 ? 0 : i == 1 ? header_at : first_row_at + (i - 2) * (shaped_row_size + crlf_size);
}

constexpr std::size_t shaped_line_size(std::size_t i)
{
    return i == 0 ? 0 : i == 1 ? shaped_header_size : shaped_row_size;
}

inline constexpr std::size_t shaped_glyph_size = shaped_line_at(shaped_lines_count - 1) + shaped_row_size + crlf_size;

// The shape's CRs, bit i for byte i, in the three blocks that it spans;
// its LFs follow them.
inline constexpr std::size_t shape_blocks = (shaped_glyph_size + line_scan::block_size - 1) / line_scan::block_size;
using shape_bits = std::array<std::uint64_t, shape_blocks>;

inline constexpr shape_bits shaped_crs = [] {
    shape_bits crs{};
    for (std::size_t i = 0; i < shaped_lines_count; i++) {
        std::size_t cr = shaped_line_at(i) + shaped_line_size(i);
        crs[cr / line_scan::block_size] |= std::uint64_t{1} << cr % line_scan::block_size;
    }
    return crs;
}();

// The bits of the last block that lie inside the shape.
inline constexpr std::uint64_t shaped_tail = (std::uint64_t{1} << shaped_glyph_size % line_scan::block_size) - 1;
static_assert(shaped_glyph_size % line_scan::block_size != 0 && shape_blocks == 3);

// Whether p[0, shaped_glyph_size) has the shape's CRs and LFs and no other;
// p must be readable for shape_blocks whole blocks. The shape's LF after a
// CR is that CR's bit moved up by one, which never crosses a block here.
inline bool has_glyph_shape(const char *p)
{
    line_scan::block_bits b0 = line_scan::scan_block(p);
    line_scan::block_bits b1 = line_scan::scan_block(p + line_scan::block_size);
    line_scan::block_bits b2 = line_scan::scan_block(p + 2 * line_scan::block_size);
    return ((b0.crs ^ shaped_crs[0]) | (b0.lfs ^ shaped_crs[0] << 1) | (b1.crs ^ shaped_crs[1]) |
            (b1.lfs ^ shaped_crs[1] << 1) | ((b2.crs ^ shaped_crs[2]) & shaped_tail) |
            ((b2.lfs ^ shaped_crs[2] << 1) & shaped_tail)) == 0;
}
static_assert((shaped_crs[0] | shaped_crs[1] | shaped_crs[2]) >> 63 == 0, "no CR LF crosses a block");

// The first line of the shape that belongs to the glyph, its header.
inline constexpr std::size_t shaped_header_line = 1;

// Line i of the glyph of the shape at p, as reading gives it.
inline dos_line shaped_line(const char *p, std::size_t i)
{
    return {{p + shaped_line_at(i), shaped_line_size(i)}, true, false};
}

// The lines of the glyph of the shape at p, by index as an array gives
// them, but computed, so that their lengths stay constants: the blank
// line, the header and the eight rows.
struct shaped_lines {
    const char *p;
    static constexpr std::size_t size() { return shaped_lines_count; }
    dos_line operator[](std::size_t i) const { return shaped_line(p, i); }
};

// Its line slots as the glyph writer reads them, the header in slot 0.
struct shaped_slots {
    const char *p;
    static constexpr std::size_t size() { return glyph_slots; }
    dos_line operator[](std::size_t slot) const { return shaped_line(p, shaped_header_line + slot); }
};

// Whether none of the rows of the glyph of the usual shape is a header,
// each row tested in a step of its own.
template <std::size_t... Row>
bool shaped_rows_are_rows(shaped_slots slots, std::index_sequence<Row...>)
{
    return ((glyph_slot(Row + 1, slots[Row + 1]) == Row + 1) && ...);
}

// Whether `unread`, the bytes that the input buffer holds next, start
// with a glyph of the usual shape with the blank line before it, standing
// there whole, none of its rows a header, so that it is a glyph by the
// grouping rules.
//
// Always inline, and the rows tested without a loop: inlined by the
// compiler's own choice, with a loop over the rows, it left dotasm's
// reading loop 9 % more instructions than the same code written out there.
[[gnu::always_inline]] inline bool starts_with_shaped_glyph(std::string_view unread)
{
    return unread.size() >= shaped_glyph_size && has_glyph_shape(unread.data()) &&
           shaped_rows_are_rows(shaped_slots{unread.data()}, std::make_index_sequence<last_glyph_slot>{});
}

// Takes that glyph when the input buffer holds it next, its bytes then at
// `glyph`, valid until the next read. False, with nothing taken, for
// anything else. Both programs' glyph-at-a-time path.
[[gnu::always_inline]] inline bool dos_take_shaped_glyph(dos_input &in, std::string_view &glyph)
{
    std::string_view unread = dos_plain_unread(in);
    if (!starts_with_shaped_glyph(unread))
        return false;
    dos_take_lines(in, shaped_glyph_size);
    glyph = unread;
    return true;
}
