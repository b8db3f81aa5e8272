// SPDX-License-Identifier: MIT
// Where each line of a font source begins in its bytes, for what points
// into the file by byte: the diagnostics in JSON, the editor's changes.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The offset of line n (from 1, counting LFs as dotasm does) at [n - 1].
std::vector<std::size_t> line_starts_of(std::string_view text);

// The offset in `text` of a diagnostic's line and column: the column
// counts the bytes of the line as dotasm reads it, without its CRs.
std::size_t byte_offset_of(std::string_view text, const std::vector<std::size_t> &line_starts, long line,
                           std::size_t column);
