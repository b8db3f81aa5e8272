// SPDX-License-Identifier: MIT
// The checks of one row line: its cells, its length and its remark.
#pragma once

#include "diagnostics.h"
#include "font_source.h"

#include <string>
#include <vector>

// How messages name a glyph by its first line: "glyph ':41'", or "the
// glyph from line 10" when that line is no header.
std::string glyph_name(std::string_view first_text, long first_line);

struct row_context {
    std::string_view first_text; // of the glyph
    long first_line = 0;
    std::size_t row = 0;     // 0 to 7, as the remarks count
    bool check_cells = true; // false in a file that is not Shift-JIS
    bool check_remark = true;
    bool drawn = false; // the row's cells are all '＠' or '　' (row_is_drawn)
};

// Appends what is wrong with the row; true when its remark disagreed.
bool check_row(const row_context &context, const source_line &line, std::vector<diagnostic> &out);
