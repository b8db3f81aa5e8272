// SPDX-License-Identifier: MIT
// Reading a font source line by line as dotasm reads it, with what dotasm
// never says: the number and kind of every line, what the input stream
// dropped from it, each glyph as it is completed and each group of lines
// dropped without a glyph. One glyph at a time: memory does not grow with
// the file.
#pragma once

#include "dos_input.h"
#include "glyph_shape.h"
#include "source/glyph.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// A glyph that dotasm writes, with the text of its lines as read
// (Shift-JIS, without their line ends), the header's first.
struct font_glyph {
    std::array<std::string, 9> text;
    std::array<long, 9> line{};
    glyph_rows rows{};
    int code = -1; // as header_code reads the header; -1 for none
};

inline source_glyph source_of(const font_glyph &glyph)
{
    return {glyph.code, glyph.rows, glyph.line};
}

// Why lines gathered for a glyph never became one.
enum class drop_reason { header_came, end_of_input };

// Lines that dotasm reads and drops without a block.
struct dropped_glyph {
    std::string first_text; // the first line of the group, as read
    long first_line = 0;
    int lines_read = 0;     // of the nine
    drop_reason reason = drop_reason::end_of_input;
    long next_header_line = 0; // the header that ended it, for header_came
};

enum class line_kind { blank, header, row };

// A line as dotasm reads it: its text (to a NUL, without CRs and its line
// end) and what the reading dropped from it.
struct source_line {
    std::string_view text; // valid until the next line is read
    long number = 0;       // from 1, counting the LFs before it
    line_kind kind = line_kind::blank;
    bool has_lf = false;
    std::size_t slot = 0; // of a non-blank line: where dotasm stores it
    std::size_t crs_removed = 0;
    std::size_t first_cr_at = 0; // in the text
    bool cut_at_nul = false;     // at text.size()
};

struct font_source {
    dos_input in;
    long lines_read = 0;
    bool last_has_lf = false;   // of the last line read
    std::size_t last_width = 0; // the bytes of its text
    std::size_t row_ct = 0;     // the slot for the next non-blank line
    font_glyph glyph;           // being gathered; whole when completed
    std::string blank_line;     // where a blank line's text, which is empty, is read to
    // Set by the last read_source_line:
    bool glyph_completed = false; // `glyph` is a glyph that dotasm writes
    bool group_dropped = false;   // `dropped` tells of lines dotasm dropped
    dropped_glyph dropped;
    // After the end of the input:
    bool ended = false;
    bool ended_at_ctrl_z = false;
    long ctrl_z_line = 0;
    std::size_t ctrl_z_column = 0;    // from 1
    long long bytes_after_ctrl_z = 0; // which dotasm never reads
    bool text_after_ctrl_z = false;   // some of them are neither CR nor LF
    long headers_after_ctrl_z = 0;    // lines there that start with ':', up to a second Ctrl-Z
    std::size_t crs_at_end = 0;       // lone CRs after the last line
};

void source_open(font_source &source, byte_source bytes, std::size_t buffer_size = dos_input_buffer_size);

// The next line into `line`, or the end of the input: then an unfinished
// glyph is reported dropped, and `line` still holds the last line read. A
// read error ends the input as dotasm's does.
read_result read_source_line(font_source &source, source_line &line);

// The glyph of the usual shape (glyph_shape.h) with the blank line before
// it that the next ten lines are, when no glyph is being gathered; nullptr
// for none.
const char *shaped_glyph_ahead(const font_source &source);

// Takes that glyph, at `glyph`, whole: `source` is then as reading its
// lines one by one leaves it, the glyph completed, and `last` its last
// row. dotasm's glyph-at-a-time path, for a reader that needs no event of
// each line.
void take_shaped_glyph(font_source &source, const char *glyph, source_line &last);

// The code of a header line: ':' and one or two hexadecimal digits, up to
// the end, a space, a tab or ';'; -1 for anything else.
int header_code(std::string_view text);
