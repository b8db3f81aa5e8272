// SPDX-License-Identifier: MIT
// A small built-in font for the labels of a glyph sheet: the codes above
// the glyphs and the title.
#pragma once

inline constexpr int label_width = 3;
inline constexpr int label_height = 5;

// Whether the dot at column x (0 at the left) and row y (0 at the top) of
// character c is set. Characters outside printable ASCII are drawn as '?'.
bool label_dot(char c, int x, int y);
