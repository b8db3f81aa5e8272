// What the built dotasm writes for a font source, read back from its
// ANK8H.FNT: the oracle that dotfont's pictures are held against.
#pragma once

#include "test_support.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A glyph block of ANK8H.FNT: the eight bytes of its .DATA.B line, top row
// first, and the header text in that line's remark.
struct ank8h_block {
    std::array<std::uint8_t, 8> rows{};
    std::string header;
};

std::vector<ank8h_block> blocks_of_ank8h(std::string_view output);

// Runs dotasm on `font` in a directory of its own; its blocks.
std::vector<ank8h_block> dotasm_blocks(std::string_view font);
