// SPDX-License-Identifier: MIT
// Glyphs drawn with characters, for a terminal: side by side in a grid as
// wide as the terminal, each under its header, exact to the dot.
#pragma once

#include "byte_io.h"
#include "source/glyph.h"

#include <span>
#include <string>
#include <string_view>

// blocks: half blocks, two dot rows in a character cell, 8 columns by 4
// lines; wide: '＠' and '　' as the font is drawn, 16 columns by 8 lines;
// ascii: '#' and '.', 8 columns by 8 lines.
enum class glyph_style { blocks, wide, ascii };

// The style named on the command line; false for another name.
bool parse_glyph_style(std::string_view name, glyph_style &style);

struct glyph_extent {
    int columns = 0, lines = 0;
};
glyph_extent glyph_size(glyph_style style);

// Line `line` (from 0 at the top) of the glyph as drawn in `style`: UTF-8
// for blocks, Shift-JIS for wide (which the console converts as it
// converts the font's own lines), ASCII otherwise.
std::string glyph_line(const glyph_rows &rows, glyph_style style, int line);

// A glyph in a grid; a grid without headers sets the glyphs edge to edge,
// as the device prints a line of text.
struct grid_glyph {
    std::string_view header; // Shift-JIS, shown through the console like the font's lines
    glyph_rows rows{};
};

// Writes the grid, as many glyphs to a line of glyphs as fit in `columns`
// (at least one). False when writing fails.
bool write_glyph_grid(byte_sink &out, std::span<const grid_glyph> glyphs, glyph_style style, int columns,
                      bool with_headers);
