// The checks of one row line: its cells, its length and its remark.
#pragma once

#include "diagnostics.h"
#include "font_source.h"

#include <string>
#include <vector>

struct row_context {
    std::string glyph;    // "glyph ':41'", or what the glyph is when it has no header
    std::size_t row = 0;  // 0 to 7, as the remarks count
    bool check_cells = true; // false in a file that is not Shift-JIS
    bool check_remark = true;
};

// Appends what is wrong with the row; true when its remark disagreed.
bool check_row(const row_context &context, const source_line &line, std::vector<diagnostic> &out);
