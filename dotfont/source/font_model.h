// SPDX-License-Identifier: MIT
// The font as dotfont holds it: what dotasm will write, glyph by glyph, in
// file order, with the line numbers that diagnostics point at.
#pragma once

#include "source/font_source.h"

#include <string>
#include <string_view>
#include <vector>

struct font_model {
    std::vector<font_glyph> glyphs;
    std::vector<dropped_glyph> dropped;
};

// Reads the font source at `path` ("-" for standard input) into `model`.
// False, with the reason in `error` (as strerror gives it), when the file
// cannot be opened or read.
bool load_font_model(const std::string &path, font_model &model, std::string &error);

// The same from the bytes of a font source.
font_model font_model_of(std::string_view bytes);
