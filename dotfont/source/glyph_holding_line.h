// SPDX-License-Identifier: MIT
// Which glyph a diagnostic's line belongs to, for the pictures that frame
// the glyphs that check warns about.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>

// The position of the glyph whose lines, from first_line(glyph) to
// last_line(glyph), hold `line`, the glyphs in file order; glyphs.size()
// for a line that no glyph holds.
template <class Glyph, class First, class Last>
std::size_t glyph_holding_line(std::span<const Glyph> glyphs, long line, First first_line, Last last_line)
{
    auto after = std::upper_bound(glyphs.begin(), glyphs.end(), line,
                                  [&](long l, const Glyph &g) { return l < first_line(g); });
    if (after == glyphs.begin() || last_line(*std::prev(after)) < line)
        return glyphs.size();
    return static_cast<std::size_t>(std::prev(after) - glyphs.begin());
}
