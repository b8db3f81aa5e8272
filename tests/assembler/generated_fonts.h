// SPDX-License-Identifier: MIT
// Font sources for driving an assembler over whatever dotasm can write:
// well-formed glyphs with random dots, and the same damaged in the ways a
// font source can be (long rows, NULs, stray headers, odd line ends, bytes
// that read like assembler source), always from the same seed.
#pragma once

#include <string>

// The damage a generated font carries, one bit each; any combination goes.
enum font_damage : unsigned {
    long_rows = 1u << 0,         // row tails of thousands of bytes
    nul_bytes = 1u << 1,         // NULs in rows and headers, text after them
    stray_headers = 1u << 2,     // headers inside glyphs, header lines with text
    odd_line_ends = 1u << 3,     // blank lines, lone CRs, LF alone
    assembler_text = 1u << 4,    // tails such as "; .DATA.B H'0FF" or "\" ! # $"
    every_byte = 1u << 5,        // tails of any byte but LF and Ctrl-Z
    no_final_line_end = 1u << 6, // the last line unended
    text_after_ctrl_z = 1u << 7, // a Ctrl-Z and more glyphs behind it
};
inline constexpr unsigned all_font_damages = (1u << 8) - 1;

// Font number `number`, carrying `damage`; the same arguments give the same bytes.
std::string generated_font(unsigned number, unsigned damage);
