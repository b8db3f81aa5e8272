// SPDX-License-Identifier: MIT
// A bitmap font as the import readers give it, whatever its file format:
// glyphs with their size, their place against the baseline and their dots,
// and the codes that reach them.
#pragma once

#include "source/glyph.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct bitmap_glyph {
    int width = 0, height = 0;
    int left = 0; // columns from the cell's left edge to the bitmap's first
    int top = 0;  // rows from the baseline up to the bitmap's top row
    std::vector<std::uint8_t> dots; // width * height, row by row, 1 for a dot
};

// A code and the glyph it shows: a Unicode code point when the font has a
// Unicode map, else the font's own byte code.
struct code_entry {
    std::uint32_t code = 0;
    std::uint32_t glyph = 0; // index into bitmap_font::glyphs
};

// Something a reader noticed that does not stop it; line 0 for none.
struct read_warning {
    long line = 0;
    std::string message;
    std::string name; // for -W
};

// The codes whose glyphs will be placed, where they are known before the
// file is read: a reader decodes no glyph that only other codes reach.
struct wanted_codes {
    bool all = true;
    std::vector<std::uint32_t> code_points; // sorted, for a font with a Unicode map
    std::vector<std::uint32_t> byte_codes;  // sorted, for one without
};

struct bitmap_font {
    wanted_codes wanted; // set before reading
    std::vector<bitmap_glyph> glyphs;
    std::vector<code_entry> codes; // in the file's order; the first of a code counts
    bool has_unicode_map = false;
    // Without one the font's byte codes count, and past 0x7F only where they
    // are known to be JIS X 0201's: there other character sets (code pages,
    // ISO 8859, KOI8) have letters where JIS X 0201 has the katakana.
    bool upper_half_is_jis = false;
    std::string character_set; // as the font names it, for messages; empty where it names none
    // A font source or ANK8H.FNT: a table of byte codes already, whose
    // glyphs are taken as they are, in their order, unless codes are chosen.
    bool is_code_table = false;
    int ascent = 0; // rows from the cell's top down to the baseline
    std::vector<std::string> strikes; // the sizes the file has, "8x16", for messages
    std::vector<read_warning> warnings;
    std::size_t held = 0; // bytes of glyphs and codes, for font_memory_limit
};

// What one font may hold in memory: dots at a byte each, and a glyph's and
// a code's own cost. Far more than any font of 8x8 dots needs (Unifont's
// 57000 glyphs of 8x16 hold 11 MB); a file whose glyphs would pass it is
// refused, so that no header or table makes the program allocate without
// bound.
inline constexpr std::size_t font_memory_limit = std::size_t{64} << 20;

// Whether `count` more glyphs of `width` by `height` dots fit in the
// limit; false, with the reason in `error`.
bool has_room(const bitmap_font &font, std::size_t count, std::size_t width, std::size_t height,
              std::string &error);

// Whether the glyph of `code`, a code point in a font with a Unicode map
// and a byte code in one without, is to be decoded.
bool is_wanted(const bitmap_font &font, std::uint32_t code);

// Adds a glyph, or a code that reaches one; false, with the reason in
// `error`, past the limit.
bool add_glyph(bitmap_font &font, bitmap_glyph glyph, std::string &error);
bool add_code(bitmap_font &font, std::uint32_t code, std::uint32_t glyph, std::string &error);

// A glyph of a fixed-cell format: `width` by `height` dots whose rows are
// stored ceil(width / 8) bytes each, the leftmost dot in the most
// significant bit, as PSF, FONTX2, .hex files and ROM dumps store them.
bitmap_glyph glyph_from_msb_rows(const unsigned char *rows, int width, int height);

// A code table of 8x8 glyphs, as a font source or ANK8H.FNT is: the glyph
// of one code from its eight row bytes, the leftmost dot in bit 0; false
// past the limit.
bool add_table_glyph(bitmap_font &font, int code, const glyph_rows &rows, std::string &error);

// After the last add_table_glyph: the cell and the strike of such a table.
void finish_table(bitmap_font &font);
