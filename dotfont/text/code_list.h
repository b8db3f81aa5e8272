// SPDX-License-Identifier: MIT
// The CODE grammar of the command line, one for every subcommand: a byte
// code in one or two hexadecimal digits as headers spell it ("41"), a
// range of them ("A1-DF", never backwards), and a list of codes and ranges
// joined by commas ("20-7E,A1-DF").
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct code_range {
    int first = 0, last = 0; // last == first for one code
};

// "41" or "A1-DF"; false for anything else.
bool parse_code_range(std::string_view text, code_range &range);

// "20-7E,A1-DF": every code of each item, in order; false for anything else.
bool parse_code_list(std::string_view text, std::vector<int> &codes);

// The codes as "0x7F, 0xA1-0xDF", runs shown as ranges.
std::string code_ranges(const std::vector<int> &codes);
