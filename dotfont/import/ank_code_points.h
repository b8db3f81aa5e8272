// SPDX-License-Identifier: MIT
// The characters of the ANK codes: JIS X 0201, ASCII in 0x20-0x7E and the
// half-width katakana in 0xA1-0xDF, as Unicode code points.
#pragma once

#include <cstdint>

enum class kana_form { half_width, full_width };

// The code point that byte code `code` shows, 0 for a code outside the two
// runs. With full_width the katakana are their full-width counterparts
// ('ｱ' U+FF71 as 'ア' U+30A2, 'ﾞ' as '゛'), which fonts with narrow
// half-width forms draw in the whole cell.
std::uint32_t ank_code_point(int code, kana_form form);
