// SPDX-License-Identifier: MIT
// The lines of a text file in memory, for the readers of text formats: LF
// ends a line, a CR before it is dropped, and a Ctrl-Z ends the text as it
// ends DOS text.
#pragma once

#include <string_view>

struct text_lines {
    std::string_view rest;
    long number = 0; // of the line last taken, from 1
};

inline bool next_line(text_lines &lines, std::string_view &line)
{
    if (lines.rest.empty() || lines.rest.front() == '\x1A')
        return false;
    std::size_t end = lines.rest.find_first_of("\n\x1A");
    line = lines.rest.substr(0, end);
    if (end == std::string_view::npos)
        lines.rest = {};
    else
        lines.rest.remove_prefix(lines.rest[end] == '\n' ? end + 1 : end);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    lines.number++;
    return true;
}
