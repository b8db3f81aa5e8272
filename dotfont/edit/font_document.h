// SPDX-License-Identifier: MIT
// The font that dotfont edit works on: the bytes of the drawn source as
// they will be saved, and the glyphs that dotasm reads from them. Every
// edit changes only the bytes it must, so that a saved file differs from
// the loaded one exactly where the person drew.
#pragma once

#include "source/glyph.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct font_document {
    std::string bytes;                    // the whole file
    std::vector<source_glyph> glyphs;     // in file order
    std::vector<std::size_t> line_starts; // the offset of line n at [n - 1]
    std::size_t end_of_text = 0;          // the Ctrl-Z's offset, or the size of the file
    std::string_view line_end = "\r\n";   // the file's own, for the lines it gets
};

// Reads the glyphs of `bytes` as dotasm reads them.
void document_load(font_document &document, std::string bytes);

// The offset of the first byte of a line (from 1).
std::size_t line_offset(const font_document &document, long line);

// The edits, each false for a glyph or code out of range (0x00-0xFF), and
// then nothing is changed. A glyph's rows are rewritten as eight cells
// each, the rest of each line kept; an added glyph goes before the first
// glyph with a higher code, or last; a code rewrites the header alone.
bool set_glyph_rows(font_document &document, std::size_t glyph, const glyph_rows &rows);
// `added` is the new glyph's position.
bool add_blank_glyph(font_document &document, int code, std::size_t &added);
bool delete_glyph(font_document &document, std::size_t glyph);
bool set_glyph_code(font_document &document, std::size_t glyph, int code);

// A blank glyph for each code of the ANK set, 0x20-0x7E and 0xA1-0xDF, in
// the layout of the bundled sample font.
std::string blank_ank_font();
