// SPDX-License-Identifier: MIT
// What the built dotasm writes for a font source, read back from its
// ANK8H.FNT: the oracle that dotfont's pictures are held against.
#pragma once

#include "test_support.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Runs dotasm on `font` in a directory of its own; its blocks.
std::vector<ank8h_block> dotasm_blocks(std::string_view font);

// The fonts of the other suites, each with a name for messages: the
// benchmark's, the assembler suite's generated and damaged ones, and the
// font sources that the repository holds.
std::vector<std::pair<std::string, std::string>> suite_fonts();
