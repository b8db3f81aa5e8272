// SPDX-License-Identifier: MIT
// A line of DOS text as the input stream gives it and the output stream
// writes it.
#pragma once

#include <cstddef>
#include <string_view>

// A line of at most this many bytes is copied in one block of this fixed
// size, two 16-byte moves, so the bytes from its text's start up to this
// size must be readable: the input stream's overread and a line slot's
// own bytes provide them. A usual row line, sixteen bytes of cells, "; "
// and the row number, is shorter.
inline constexpr std::size_t dos_short_line = 32;

// A line as read, or a piece of one that is longer than the buffer: its
// text without CRs and up to a NUL, and whether an LF ended it. The text
// never holds an LF. A short text is followed by readable bytes up to
// dos_short_line.
struct dos_line {
    std::string_view text;
    bool has_lf = false;
    bool continues = false; // a piece: the line goes on in the next read
};
