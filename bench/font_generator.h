// SPDX-License-Identifier: MIT
// A deterministic font source for benchmarks: well-formed glyphs with random
// dots and "; n" remarks, CR LF line ends, a blank line between glyphs.
#pragma once

#include <cstddef>
#include <string>

// Appends glyphs to `out` until it holds at least `size` bytes.
void generate_font(std::string &out, std::size_t size);
