// SPDX-License-Identifier: MIT
// What the built dotasm writes for a font source, read back from its
// ANK8H.FNT: the oracle that dotfont's pictures are held against.
#pragma once

#include "test_support.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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

// The fonts of the other suites, each with a name for messages: the
// benchmark's, the assembler suite's generated and damaged ones, the fuzz
// seeds and the examples.
std::vector<std::pair<std::string, std::string>> suite_fonts();
