// SPDX-License-Identifier: MIT
// Bytes a row or a column, either bit order, either polarity.
#include "export/glyph_layout.h"

#include "text/translation.h"

#include <cstddef>
#include <cstdint>

namespace {

// Converts a glyph between drawn rows, where bit 0 is the leftmost dot, and the byte layout that
// the options choose. lay_out_glyph and rows_of_laid_out undo each other for the same layout.
std::uint8_t reversed_bits(std::uint8_t byte)
{
    std::uint8_t reversed = 0;
    for (int bit = 0; bit < 8; bit++)
        reversed = static_cast<std::uint8_t>(reversed | ((byte >> bit & 1) << (7 - bit)));
    return reversed;
}

// Rows become columns and columns rows: bit c of row r is bit r of byte c.
glyph_rows transposed(const glyph_rows &bytes)
{
    // Starts clear because bits are only ever set: row 2 = 0x20 puts 0x04 in byte 5.
    glyph_rows out{};
    for (std::size_t r = 0; r < 8; r++)
        for (std::size_t c = 0; c < 8; c++)
            if (bytes[r] >> c & 1)
                out[c] = static_cast<std::uint8_t>(out[c] | 1u << r);
    return out;
}

} // namespace

glyph_rows lay_out_glyph(const glyph_rows &rows, const byte_layout &layout)
{
    // Transposing comes first, so that msb_first then flips top and bottom within a column;
    // reversed earlier, it would swap the columns left to right. With rows, 0x01 becomes 0x80, and
    // 0x7F when inverted.
    glyph_rows out = layout.axis == byte_axis::columns ? transposed(rows) : rows;
    for (std::uint8_t &byte : out) {
        if (layout.msb_first)
            byte = reversed_bits(byte);
        if (layout.inverted)
            byte = static_cast<std::uint8_t>(~byte);
    }
    return out;
}

glyph_rows rows_of_laid_out(const glyph_rows &bytes, const byte_layout &layout)
{
    glyph_rows out = bytes;
    for (std::uint8_t &byte : out) {
        if (layout.inverted)
            byte = static_cast<std::uint8_t>(~byte);
        if (layout.msb_first)
            byte = reversed_bits(byte);
    }
    // Transposing is its own inverse, and comes last here to mirror lay_out_glyph.
    return layout.axis == byte_axis::columns ? transposed(out) : out;
}

bool is_layout_option(std::string_view name)
{
    return name == "bit-order" || name == "layout" || name == "invert";
}

// Returns an empty string on success, or a message with the layout unchanged. Any other name
// counts as invert, so check is_layout_option first.
std::string take_layout_option(std::string_view name, std::string_view value, byte_layout &layout)
{
    if (name == "bit-order") {
        if (value != "lsb" && value != "msb")
            return _("--bit-order is lsb or msb");
        layout.msb_first = value == "msb";
    } else if (name == "layout") {
        if (value != "rows" && value != "columns")
            return _("--layout is rows or columns");
        layout.axis = value == "columns" ? byte_axis::columns : byte_axis::rows;
    } else { // --invert
        layout.inverted = true;
    }
    return {};
}
