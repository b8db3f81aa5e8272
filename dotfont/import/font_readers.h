// SPDX-License-Identifier: MIT
// The import readers, one per file format, each in a file of its own with
// the probe that knows the format from its content beside it; font_format.cpp
// lists them. A reader takes the whole file, already out of its gzip
// wrapper, and fills a bitmap_font; false, with what is wrong in `error`,
// for a file it cannot read. No reader allocates more than the file's own
// size justifies.
#pragma once

#include "import/bitmap_font.h"
#include "export/glyph_layout.h"
#include "import/gzip_access.h"

#include <string>
#include <string_view>
#include <utility>

// What a probe looks at: the whole file, and its first line that is not
// empty, without a UTF-8 byte-order mark, by which the text formats are
// told apart.
struct format_probe {
    std::string_view bytes;
    std::string_view first_line;
};

// How a reader refuses a file: `error` says why.
inline bool refuse(std::string &error, std::string message)
{
    error = std::move(message);
    return false;
}

// PSF 1 and 2, by their magic numbers.
bool probe_psf(const format_probe &file);
bool read_psf(std::string_view bytes, bitmap_font &font, std::string &error);
// FONTX2, by its magic number.
bool probe_fontx(const format_probe &file);
bool read_fontx(std::string_view bytes, bitmap_font &font, std::string &error);
// GNU Unifont's .hex, by a first line of "CODE:BITMAP".
bool probe_hex(const format_probe &file);
bool read_hex(std::string_view bytes, bitmap_font &font, std::string &error);
// A raw dump as character ROMs hold it, a byte a row, the leftmost dot in
// bit 7; or laid out as `layout` says. It has no magic number: it is only
// read when named.
inline constexpr byte_layout rom_layout = {byte_axis::rows, true, false};
bool read_raw(std::string_view bytes, bitmap_font &font, std::string &error);
bool read_raw_laid_out(std::string_view bytes, const byte_layout &layout, bitmap_font &font, std::string &error);
// ANK8H.FNT, by a first line that quotes a row or holds the bytes.
bool probe_ank_fnt(const format_probe &file);
bool read_ank_fnt(std::string_view bytes, bitmap_font &font, std::string &error);
// A drawn font, by a first line that is a header, or by UTF-16 text.
bool probe_drawn_text(const format_probe &file);
bool read_drawn_text(std::string_view bytes, bitmap_font &font, std::string &error);
// BDF, PCF, Windows FNT/FON and the bitmap strikes of TrueType, OpenType
// and OTB files, through FreeType, by their magic numbers: the strike of 8
// rows.
bool probe_freetype(const format_probe &file);
bool read_freetype(std::string_view bytes, bitmap_font &font, std::string &error);
// FreeType reads a PCF at the offsets of the tables and glyphs it wants,
// not whole: a gzip PCF is read so, through its access points.
inline constexpr std::string_view pcf_magic = "\x01" "fcp";
bool read_freetype_gzip(const indexed_gzip &gzip, bitmap_font &font, std::string &error);
