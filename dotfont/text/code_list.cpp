// SPDX-License-Identifier: MIT
// Codes and ranges read from the command line and named in messages.
#include "text/code_list.h"

#include "text/hex_digits.h"
#include "text/number_parsing.h"

// Reads codes and ranges into numbers and writes numbers back as ranges. The list parser cuts its
// text at commas and gives each item to the range parser, which takes a lone code as both ends.
bool parse_code_range(std::string_view text, code_range &range)
{
    std::size_t dash = text.find('-');
    return parse_byte_code(text.substr(0, dash), range.first) &&
           parse_byte_code(dash == std::string_view::npos ? text : text.substr(dash + 1), range.last) &&
           range.first <= range.last;
}

bool parse_code_list(std::string_view text, std::vector<int> &codes)
{
    codes.clear();
    for (;;) {
        std::size_t comma = text.find(',');
        code_range range;
        // An empty item, as after a trailing comma, fails here; the codes of the items before it
        // stay in `codes`.
        if (!parse_code_range(text.substr(0, comma), range))
            return false;
        for (int code = range.first; code <= range.last; code++)
            codes.push_back(code);
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

std::string code_ranges(const std::vector<int> &codes)
{
    std::string text;
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t j = i;
        // Only a step of exactly one extends a run: 0x41, 0x42, 0x44 gives "0x41-0x42, 0x44".
        while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1)
            j++;
        if (!text.empty())
            text += ", ";
        text += hex_code(codes[i]);
        if (j > i)
            text += "-" + hex_code(codes[j]);
        i = j + 1;
    }
    return text;
}
