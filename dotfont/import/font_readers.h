// SPDX-License-Identifier: MIT
// The import readers, one per file format, each in a file of its own. Each
// takes the whole file, already out of its gzip wrapper, and fills a
// bitmap_font; false, with what is wrong in `error`, for a file it cannot
// read. No reader allocates more than the file's own size justifies.
#pragma once

#include "import/bitmap_font.h"
#include "export/glyph_layout.h"

#include <string>
#include <string_view>

bool read_psf(std::string_view bytes, bitmap_font &font, std::string &error);
bool read_fontx(std::string_view bytes, bitmap_font &font, std::string &error);
bool read_hex(std::string_view bytes, bitmap_font &font, std::string &error);
// A raw dump as character ROMs hold it, a byte a row, the leftmost dot in
// bit 7; or laid out as `layout` says.
inline constexpr byte_layout rom_layout = {byte_axis::rows, true, false};
bool read_raw(std::string_view bytes, bitmap_font &font, std::string &error);
bool read_raw_laid_out(std::string_view bytes, const byte_layout &layout, bitmap_font &font, std::string &error);
bool read_ank_fnt(std::string_view bytes, bitmap_font &font, std::string &error);
bool read_drawn_text(std::string_view bytes, bitmap_font &font, std::string &error);
// BDF, PCF, Windows FNT/FON and the bitmap strikes of TrueType, OpenType
// and OTB files, through FreeType: the strike of 8 rows.
bool read_freetype(std::string_view bytes, bitmap_font &font, std::string &error);
