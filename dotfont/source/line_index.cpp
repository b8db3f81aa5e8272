// SPDX-License-Identifier: MIT
// Line starts and byte offsets in a font source's bytes.
#include "source/line_index.h"

// Finds where each line starts in one pass over the LFs, then walks from such a start to a
// column's byte.
std::vector<std::size_t> line_starts_of(std::string_view text)
{
    std::vector<std::size_t> starts{0};
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
        starts.push_back(at + 1);
    return starts;
}

std::size_t byte_offset_of(std::string_view text, const std::vector<std::size_t> &line_starts, long line,
                           std::size_t column)
{
    auto index = static_cast<std::size_t>(line - 1);
    std::size_t at = line >= 1 && index < line_starts.size() ? line_starts[index] : text.size();
    // A CR uses up no column: in "a\rbc", column 3 gives offset 3, the 'c'. Column 0 counts as 1.
    for (std::size_t left = column > 0 ? column - 1 : 0; left > 0 && at < text.size(); at++)
        if (text[at] != '\r')
            left--;
    return at;
}
