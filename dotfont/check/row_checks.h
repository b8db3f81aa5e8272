// SPDX-License-Identifier: MIT
// The checks of one row line: its cells, its length and its remark.
#pragma once

#include "check/diagnostics.h"
#include "source/font_source.h"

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

// Whether a row has nothing to tell, as nearly every row of a font: eight
// cells each '＠' or '　' (`drawn`, row_is_drawn), then nothing or the
// remark of its own number ("; 3" for row 3), and no byte dropped by the
// input stream. Such a row needs neither the encoding check nor check_row.
inline bool is_plain_row(const source_line &line, bool drawn, std::size_t row)
{
    if (!drawn || line.crs_removed != 0 || line.cut_at_nul)
        return false;
    std::string_view rest = line.text;
    rest.remove_prefix(16);
    bool own_remark = rest.size() == 3 && rest[0] == ';' && rest[1] == ' ' && rest[2] == '0' + static_cast<int>(row);
    return rest.empty() || own_remark;
}

// Appends what is wrong with the row; true when its remark disagreed.
bool check_row(const row_context &context, const source_line &line, std::vector<diagnostic> &out);
