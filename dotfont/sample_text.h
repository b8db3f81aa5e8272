// A line of text set in the font as the device prints it: each character
// stands for the code of the glyph that shows it.
#pragma once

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

// The characters of UTF-8 text, with their codes.
std::vector<text_character> text_characters(std::string_view utf8);

// Text given in the locale's character set, as UTF-8. False when it is not
// valid in that character set. The C locale's ASCII is taken as UTF-8,
// as the system's tools take it.
bool locale_text_as_utf8(std::string_view text, std::string &utf8);
