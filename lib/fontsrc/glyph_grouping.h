// SPDX-License-Identifier: MIT
// The grouping of font source lines into glyphs, the rules both programs
// read by: an empty line is blank and skipped wherever it stands; a line
// starting with ':' is a header and always starts its glyph in slot 0; any
// other line is a row and goes to the next slot, so the first line of a
// group takes the header's slot whatever it holds; the ninth line, in
// slot 8, completes the glyph. Inline, so that dotasm's reading loop
// follows them without a call.
#pragma once

#include "dos_line.h"

#include <cstddef>

// A header and eight rows.
inline constexpr std::size_t glyph_slots = 9;
inline constexpr std::size_t last_glyph_slot = glyph_slots - 1;

// Only an empty line with its LF is blank: a NUL at the start of a line
// leaves its text empty but makes no blank line of it.
inline bool is_blank_line(dos_line line)
{
    return line.text.empty() && line.has_lf;
}

inline bool is_header_line(dos_line line)
{
    return line.text.starts_with(':');
}

// The slot that a non-blank line takes when `row_ct` is the slot for the
// next line. A header that comes while a glyph is unfinished drops the
// lines gathered for it: see glyph_dropped_by.
inline std::size_t glyph_slot(std::size_t row_ct, dos_line line)
{
    return is_header_line(line) ? 0 : row_ct;
}

// Whether a non-blank line drops an unfinished glyph.
inline bool glyph_dropped_by(std::size_t row_ct, dos_line line)
{
    return row_ct != 0 && is_header_line(line);
}

inline bool glyph_completed_at(std::size_t slot)
{
    return slot == last_glyph_slot;
}

// The slot for the line after the one stored in `slot`.
inline std::size_t slot_after(std::size_t slot)
{
    return glyph_completed_at(slot) ? 0 : slot + 1;
}
