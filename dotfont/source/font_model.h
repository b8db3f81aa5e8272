// SPDX-License-Identifier: MIT
// The font as dotfont holds it: what dotasm will write, glyph by glyph, in
// file order, with the line numbers that diagnostics point at.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The eight row bytes of a glyph as dotasm writes them: row 0 at the top,
// the leftmost dot in bit 0.
using glyph_rows = std::array<std::uint8_t, 8>;

// A glyph that dotasm writes: its nine lines as read (Shift-JIS, without
// their line ends), and the line number (from 1) of each, the header's first.
struct font_glyph {
    std::array<std::string, 9> text;
    std::array<long, 9> line{};
    glyph_rows rows{};
    int code = -1; // the header's code (header_code in font_source.h); -1 for none
};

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

struct font_model {
    std::vector<font_glyph> glyphs;
    std::vector<dropped_glyph> dropped;
};

// Reads the font source at `path` ("-" for standard input) into `model`.
// False, with the reason in `error` (as strerror gives it), when the file
// cannot be opened or read.
bool load_font_model(const std::string &path, font_model &model, std::string &error);

// The same from the bytes of a font source.
font_model font_model_of(std::string_view bytes);
