// SPDX-License-Identifier: MIT
// A glyph as dotasm writes it, its code and its rows, and the same glyph
// with the lines of the font source it stands on, which diagnostics point
// at and edits rewrite.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

// The eight row bytes of a glyph as dotasm writes them: row 0 at the top,
// the leftmost dot in bit 0.
using glyph_rows = std::array<std::uint8_t, 8>;

struct drawn_glyph {
    int code = -1; // 0x00-0xFF; -1 for a header without one (header_code)
    glyph_rows rows{};
};

// A glyph with the lines it was read from: what a diagnostic points at and
// an edit rewrites.
struct source_glyph {
    int code = -1;
    glyph_rows rows{};
    std::array<long, 9> line{}; // the number (from 1) of the header's line, then of each row's
};

// The position of the glyph whose lines hold `line`, the glyphs in file
// order; glyphs.size() for a line that no glyph holds.
inline std::size_t glyph_holding_line(std::span<const source_glyph> glyphs, long line)
{
    auto after = std::upper_bound(glyphs.begin(), glyphs.end(), line,
                                  [](long l, const source_glyph &g) { return l < g.line.front(); });
    if (after == glyphs.begin() || std::prev(after)->line.back() < line)
        return glyphs.size();
    return static_cast<std::size_t>(std::prev(after) - glyphs.begin());
}
