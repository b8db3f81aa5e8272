// SPDX-License-Identifier: MIT
// A line slot: one line of the glyph being gathered, copied out of the
// input buffer. A usual row line fits in the slot itself; a longer line
// takes heap storage, grown as its pieces arrive.
#pragma once

#include "dos_input.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

// A slot's own bytes: the fixed-size copy of a short line, which holds a
// usual row line (sixteen bytes of cells, "; " and the row number), and
// half as much again, so that a longer remark needs no heap either.
inline constexpr std::size_t slot_inline_size = dos_short_line + dos_short_line / 2;

struct free_bytes {
    void operator()(char *p) const { std::free(p); }
};

struct line_slot {
    std::size_t size = 0;
    std::size_t heap_capacity = 0;
    std::unique_ptr<char, free_bytes> heap;
    char inline_bytes[slot_inline_size] = {};
};

// Replaces the slot's line with `line`, or with the first piece of it; a
// line as the input gives it. A short line's readable bytes up to
// dos_short_line are copied with it, so slot_line gives them too.
void slot_assign(line_slot &slot, dos_line line);
// Adds a further piece of the line.
void slot_append(line_slot &slot, std::string_view piece);
// The slot's line as the glyph writer reads it: its text only.
dos_line slot_line(const line_slot &slot);
