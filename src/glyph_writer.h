// The glyph writer: one block of assembler source per glyph, and the end marker.
#pragma once

#include "dos_output.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// Slot 0 holds a glyph's header line, slots 1 to 8 its rows from the top;
// a short line is followed by readable bytes up to dos_short_line, as a
// line slot gives it.
using glyph_lines = std::array<dos_line, 9>;
using glyph_view = std::span<const dos_line, 9>;

// The byte of one row: cell i (bytes 2i and 2i+1) sets bit i when it is
// '＠'; cells past the row's end are clear.
std::uint8_t encode_row(std::string_view row);
// The same in one step where the processor has SSE2. A short row must be
// followed by readable bytes up to dos_short_line, as a line slot's is.
std::uint8_t encode_row_simd(std::string_view row);

// Appends the glyph's block: an empty line, the eight rows quoted as
// comments and the .DATA.B line with the header as its comment.
void write_glyph(glyph_view font_buf, dos_output &fp_o);

// The Ctrl-Z that ends the assembler source.
void write_end_marker(dos_output &fp_o);
