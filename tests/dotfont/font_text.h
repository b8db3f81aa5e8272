// SPDX-License-Identifier: MIT
// Small font sources for the tests of dotfont, written with '#' for '＠'
// and '.' for '　'.
#pragma once

#include <array>
#include <string>
#include <string_view>

// A glyph: the header line and eight rows, each row's pattern with the
// remark "; N", CR LF line ends.
std::string glyph(std::string_view header, const std::array<std::string_view, 8> &rows);
// A well-drawn glyph with the code `code`.
std::string glyph_of_code(int code);
// Glyphs for every code from `first` to `last`.
std::string glyphs_from(int first, int last);
