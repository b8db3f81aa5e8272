// SPDX-License-Identifier: MIT
// From a bitmap font to the glyphs of a font source: which codes, which
// glyph for each, and where its dots go in the 8x8 cell.
#pragma once

#include "import/ank_code_points.h"
#include "import/bitmap_font.h"
#include "source/glyph.h"
#include "picture/sample_text.h" // ank_codes
#include "text/code_list.h"

#include <string>
#include <string_view>
#include <vector>

struct placement_options {
    std::vector<int> codes; // the byte codes to write, in order; empty: the default set
    kana_form kana = kana_form::half_width;
    bool skip_missing = false; // else a code the font lacks gets a blank glyph
    int offset_x = 0, offset_y = 0; // dots right and down
    bool crop = false; // dots outside the cell are dropped instead of refused
};

struct placed_font {
    std::vector<drawn_glyph> glyphs;
    std::vector<int> missing; // the codes the font has no glyph for
    std::string why_missing;  // for some of them, when the font tells why; else empty
};

// The codes that place_glyphs looks the glyphs up by, in a font with a
// Unicode map and in one without, so that a reader decodes only those.
wanted_codes codes_looked_up(const placement_options &options);

// The glyph for each code, placed by the font's baseline and left edge and
// moved by the offset. False, with the reason in `error`, for a glyph
// larger than the cell or with dots outside it, unless options.crop.
bool place_glyphs(const bitmap_font &font, const placement_options &options, placed_font &placed,
                  std::string &error);
