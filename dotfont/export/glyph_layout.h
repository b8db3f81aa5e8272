// SPDX-License-Identifier: MIT
// How a glyph's 8x8 dots become eight bytes for a toolchain other than
// dotasm's: a byte a row or a byte a column, which end of the byte the
// first dot takes, and whether a set bit is a dot or a clear cell.
#pragma once

#include "source/font_model.h"

#include <string_view>

enum class byte_axis { rows, columns };

struct byte_layout {
    byte_axis axis = byte_axis::rows;
    // rows: the leftmost dot in bit 0 (as dotasm writes it) or bit 7;
    // columns: the top dot in bit 0 (as page-addressed LCDs take it) or bit 7.
    bool msb_first = false;
    bool inverted = false;
};

// The eight bytes of `rows` (row 0 at the top, the leftmost dot in bit 0)
// laid out as `layout` says.
glyph_rows lay_out_glyph(const glyph_rows &rows, const byte_layout &layout);

// The inverse: the rows of eight bytes laid out as `layout` says.
glyph_rows rows_of_laid_out(const glyph_rows &bytes, const byte_layout &layout);

// --bit-order=lsb|msb and --layout=rows|columns; false for another name.
bool parse_bit_order(std::string_view name, byte_layout &layout);
bool parse_byte_axis(std::string_view name, byte_layout &layout);
