// SPDX-License-Identifier: MIT
// The glyph sheet as pixels: a title line, the glyphs sixteen to a row in
// file order, each on a faint 8x8 grid under its code, and a line of text
// set in the font. The picture is drawn a band at a time (the title, each
// row of glyphs, the text), so that it never has to be held whole.
#pragma once

#include "source/glyph.h"
#include "picture/png_writer.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The palette indices of the sheet's colours.
enum sheet_colour : std::uint8_t { paper, grid_line, ink, label_ink, warning_ink };

std::span<const png_colour> sheet_palette();

inline constexpr std::size_t glyphs_per_sheet_row = 16;

struct sheet_content {
    std::string_view title;               // drawn in the label font: ASCII, any other byte as '?'
    std::span<const source_glyph> glyphs; // in file order
    std::span<const std::size_t> framed;  // positions of the glyphs framed in the warning colour, ascending
    std::span<const long> text;           // the glyph position for each character of the text; -1: none
};

struct sheet_geometry {
    int scale = 0;     // pixels a dot of a glyph
    int label_dot = 0; // pixels a dot of the label font
    int title_dot = 0;
    int frame = 0;     // the thickness of a warning frame
    int margin = 0;
    int spacing = 0;   // between two cells
    int cell_width = 0, cell_height = 0;
    int title_height = 0;
    std::size_t glyph_bands = 0;
    std::size_t text_per_line = 0, text_lines = 0;
    int text_height = 0;
    std::uint32_t width = 0;
    std::uint64_t height = 0; // past png_largest_side for a sheet that no PNG can hold
};

sheet_geometry lay_out_sheet(int scale, std::size_t glyphs, std::size_t text_characters);

// The largest scale up to `largest` at which the sheet fits in a PNG; 0
// when it fits at none.
int largest_fitting_scale(int largest, std::size_t glyphs, std::size_t text_characters);

// The bands from the top: the title, a row of glyphs each, the text when
// there is one, and the margin at the bottom.
std::size_t sheet_band_count(const sheet_geometry &geometry);
int sheet_band_height(const sheet_geometry &geometry, std::size_t band);

// Draws a band into `pixels`, which it sizes: width by band height palette
// indices, row by row.
void draw_sheet_band(const sheet_content &content, const sheet_geometry &geometry, std::size_t band,
                     std::vector<std::uint8_t> &pixels);

struct pixel_point {
    long x = 0, y = 0;
};

// The top left pixel of the first dot of a glyph, and of a character of
// the text, in the whole picture.
pixel_point glyph_origin(const sheet_geometry &geometry, std::size_t position);
pixel_point text_origin(const sheet_geometry &geometry, std::size_t character);

// The whole sheet, which must fit in a PNG, as a PNG file, drawn and
// compressed a band at a time; false, with libpng's reason in `error`,
// when libpng refuses it.
bool encode_sheet(const sheet_content &content, const sheet_geometry &geometry, std::string &png, std::string &error);
