// SPDX-License-Identifier: MIT
// A block of DOS text put straight into the output stream's buffer, with
// one room check for all of it, by a writer that knows the block's size
// beforehand (the glyph writer) and fills it with the stream's own put
// functions (dos_detail).
#pragma once

#include "dos_output.h"

#include <cstddef>

// Where a block of `size` bytes of DOS text (CR LF already in place) can be
// put straight into the buffer, followed by dos_block_end; null when the
// buffer lacks the room or a terminal takes every print at once. Fixed-size
// copies may spill past the block's end by dos_output_spill bytes.
inline char *dos_block_begin(dos_output &out, std::size_t size)
{
    using namespace dos_detail;
    return out.unbuffered || room(out) < size ? nullptr : out.buf.data() + out.used;
}

inline void dos_block_end(dos_output &out, char *end)
{
    dos_detail::advance_to(out, end);
}
