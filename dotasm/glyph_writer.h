// SPDX-License-Identifier: MIT
// The glyph writer: one block of assembler source per glyph, and the end marker.
#pragma once

#include "dos_output.h"
#include "glyph_grouping.h"

#include <array>
#include <span>
#include <string_view>

// Slot 0 holds a glyph's header line, slots 1 to 8 its rows from the top;
// a short line is followed by readable bytes up to dos_short_line, as a
// line slot gives it. Their has_lf is not read: every quoted line is ended.
using glyph_lines = std::array<dos_line, glyph_slots>;
using glyph_view = std::span<const dos_line, glyph_slots>;

// Appends the glyph's block: an empty line, the eight rows quoted as
// comments and the .DATA.B line with the header as its comment.
void write_glyph(glyph_view font_buf, dos_output &fp_o);

// The same for the glyph of the usual shape (glyph_shape.h) at `glyph`.
void write_shaped_glyph(const char *glyph, dos_output &fp_o);

// The Ctrl-Z that ends the assembler source.
void write_end_marker(dos_output &fp_o);
