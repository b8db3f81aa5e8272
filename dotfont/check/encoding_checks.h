// SPDX-License-Identifier: MIT
// The checks of a line's bytes: Shift-JIS or not, and what the input
// stream dropped from it.
#pragma once

#include "check/diagnostics.h"
#include "source/font_source.h"

#include <string>
#include <vector>

// What the lines so far tell of the file's character set.
enum class file_text {
    not_known, // ASCII alone, or lines that read the same in Shift-JIS and UTF-8
    shift_jis, // a line that is Shift-JIS and no UTF-8
    utf8,      // UTF-8 lines, and no line that is Shift-JIS alone: UTF-8 so far
    utf16,     // its first lines: UTF-16, with or without a byte-order mark
};

struct encoding_state {
    file_text text = file_text::not_known;
    std::string file_name; // for the commands that convert the file
    diagnostic verdict;    // "this file is UTF-8", at its first UTF-8 line
    bool bom = false;      // the file starts with UTF-8's byte-order mark
    bool iconv_converts = true; // no character but '＠' and '　' beyond ASCII, each line UTF-8
    bool fix_named = false;     // in a Shift-JIS file, at its first UTF-8 line
    bool first_line_cut = false; // at a NUL, after one byte or none: UTF-16 without a mark?
    std::string first_line;      // its text, which the verdict on UTF-16 quotes
};

// Appends a diagnostic for the first byte of the line that begins no
// Shift-JIS character: for a line that is UTF-8, one tagged `utf8_line`,
// which stands for the file's verdict while the file is UTF-8 so far;
// else invalid-sjis. `drawn` tells that the line starts with drawn cells
// (row_is_drawn), which makes the file Shift-JIS.
// True for a UTF-8 line.
bool check_encoding(const source_line &line, bool drawn, encoding_state &state, std::vector<diagnostic> &out);

// A row of drawn Shift-JIS cells, which needs no check_encoding.
inline void note_drawn_row(encoding_state &state)
{
    if (state.text == file_text::not_known || state.text == file_text::utf8)
        state.text = file_text::shift_jis;
}

// Whether the first lines of a file, read so far, are UTF-16: then the
// diagnostic that says so is in `out`.
bool check_utf16(const source_line &line, encoding_state &state, std::vector<diagnostic> &out);

// At the end of a file that is UTF-8 as a whole: its verdict takes the
// place of its UTF-8 lines' diagnostics in `ready`, and what the rows of
// a Shift-JIS file would be told (tagged `utf8_line` too) goes.
void settle_utf8(encoding_state &state, std::vector<diagnostic> &ready);

// A NUL that cut the line, and CRs removed from it.
void check_dropped_bytes(const source_line &line, std::vector<diagnostic> &out);
