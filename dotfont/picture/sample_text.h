// SPDX-License-Identifier: MIT
// A line of text set in the font as the device prints it: each character
// stands for the code of the glyph that shows it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char32_t not_a_character = 0xFFFFFFFF;

struct text_character {
    std::string_view utf8;          // the character as given: one byte when it is not valid UTF-8
    char32_t code_point = not_a_character;
    int code = -1;                  // the device's code for it, -1 when it has none
};

// The device's code of a character: ASCII 0x20-0x7E as itself, the
// half-width katakana U+FF61-U+FF9F as 0xA1-0xDF; -1 for any other.
int device_code(char32_t code_point);

// The ANK set, the codes that device_code gives: 0x20-0x7E, then
// 0xA1-0xDF.
std::vector<int> ank_codes();

// The characters of UTF-8 text, with their codes.
std::vector<text_character> text_characters(std::string_view utf8);


// The position of the first glyph with each code in a font; -1 for none.
using code_table = std::array<long, 256>;

code_table empty_code_table();
// Enters the glyph at `position` unless an earlier one has its code.
void enter_code(code_table &table, int code, long position);
// The glyph for a character of the text; -1 when the font has none.
long glyph_for(const code_table &table, const text_character &character);
