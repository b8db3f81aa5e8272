// SPDX-License-Identifier: MIT
// How a glyph's 8x8 dots become eight bytes for a toolchain other than
// dotasm's: a byte a row or a byte a column, which end of the byte the
// first dot takes, and whether a set bit is a dot or a clear cell.
#pragma once

#include "source/glyph.h"

#include <string>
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

// --bit-order=lsb|msb, --layout=rows|columns and --invert, by which export
// lays out the bytes it writes and import reads a raw dump: whether `name`
// (without "--") is one of them.
bool is_layout_option(std::string_view name);

// The option `name` with its value into `layout`; the usage error of the
// value, or empty.
std::string take_layout_option(std::string_view name, std::string_view value, byte_layout &layout);
