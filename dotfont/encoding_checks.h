// SPDX-License-Identifier: MIT
// The checks of a line's bytes: Shift-JIS or not, and what the input
// stream dropped from it.
#pragma once

#include "diagnostics.h"
#include "font_source.h"

#include <string>
#include <vector>

// Appends a diagnostic for the first byte of the line that begins no
// Shift-JIS character: the utf8 error, once, when the line is UTF-8
// (`file_is_utf8` is then set), else invalid-sjis. Nothing once the file
// is known to be UTF-8. `drawn` tells that the line starts with drawn
// cells (row_is_drawn).
void check_encoding(const source_line &line, bool drawn, std::string_view file_name, bool &file_is_utf8,
                    std::vector<diagnostic> &out);

// A NUL that cut the line, and CRs removed from it.
void check_dropped_bytes(const source_line &line, std::vector<diagnostic> &out);
