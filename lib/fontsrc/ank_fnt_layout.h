// SPDX-License-Identifier: MIT
// ANK8H.FNT's layout, which dotasm writes and dotfont import reads back.
// A glyph is a block of lines: an empty one, its eight rows as drawn, each
// quoted as a comment, and a data line, the directive with the eight row
// bytes joined by commas, the glyph's header quoted after them. A Ctrl-Z
// ends the file; its lines end with CR LF.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr std::size_t ank_fnt_rows = 8;
inline constexpr std::string_view ank_fnt_row_quote = "\t\t; ";      // then the row as drawn
inline constexpr std::string_view ank_fnt_directive = "\t.DATA.B\t"; // then the bytes
inline constexpr std::string_view ank_fnt_byte_prefix = "H'0";       // then two hexadecimal digits
inline constexpr char ank_fnt_byte_separator = ',';
inline constexpr std::string_view ank_fnt_header_quote = "\t; "; // after the bytes, then the header
inline constexpr std::string_view ank_fnt_end = "\x1A";

// A byte of the data line, "H'0" and two upper-case hexadecimal digits:
// the leading 0 makes H'0FF a number to the assembler, not a name.
inline constexpr std::size_t ank_fnt_byte_size = ank_fnt_byte_prefix.size() + 2;

constexpr std::array<char, ank_fnt_byte_size> ank_fnt_byte(std::uint8_t value)
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<char, ank_fnt_byte_size> text{};
    std::size_t at = 0;
    for (char c : ank_fnt_byte_prefix)
        text[at++] = c;
    text[at++] = digits[value >> 4];
    text[at] = digits[value & 0xF];
    return text;
}

// The directive and the eight bytes, without the header's quote.
inline constexpr std::size_t ank_fnt_data_bytes_size =
    ank_fnt_directive.size() + ank_fnt_rows * ank_fnt_byte_size + (ank_fnt_rows - 1); // and the commas
