// SPDX-License-Identifier: MIT
// The writer of the drawn format, the font source that dotasm reads:
// Shift-JIS, CR LF, per glyph a header ':' and its code in two upper-case
// hexadecimal digits, eight rows of '＠' and '　' each with the remark
// "; N", a blank line between glyphs, and one final Ctrl-Z.
#pragma once

#include "source/glyph.h"

#include <string>
#include <vector>

std::string write_drawn_font(const std::vector<drawn_glyph> &glyphs);

// A blank glyph for each of `codes`, in order.
std::string write_blank_font(const std::vector<int> &codes);
