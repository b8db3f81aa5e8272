// SPDX-License-Identifier: MIT
// The converter's rules written out plainly and slowly, as an oracle for
// inputs too large or too random to spell out: what ANK8H.FNT and the echo
// must hold for a font source.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct reference_result {
    std::string output; // ANK8H.FNT, end marker included
    std::string echo;   // the console after the banner
};

reference_result reference_convert(std::string_view source);

// The lines as the reader sees them: the input up to its first Ctrl-Z,
// without CRs, split after each LF, each cut at its first NUL.
std::vector<std::string> reference_lines(std::string_view source);

// Every LF as CR LF.
std::string dos(std::string_view text);

// The byte of one row line: bit i set when bytes 2i and 2i+1 are '＠'.
unsigned reference_row_byte(std::string_view row);

// The row bytes of every glyph that the source gives, in order: what the
// data lines of ANK8H.FNT assemble to.
std::string reference_row_bytes(std::string_view source);
