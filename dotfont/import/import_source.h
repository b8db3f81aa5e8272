// SPDX-License-Identifier: MIT
// The file that dotfont import reads, in memory: fonts are small, and
// every reader wants random access. A gzip file (.psf.gz, .pcf.gz) is
// inflated first, so that the readers see the font itself; but a gzip PCF,
// which FreeType reads at the offsets of the tables and glyphs it wants,
// stays compressed and is inflated only where FreeType reads.
#pragma once

#include "import/bitmap_font.h"
#include "import/font_format.h"
#include "import/gzip_access.h"
#include "export/glyph_layout.h"

#include <cstddef>
#include <string>

// More than any bitmap font of 8x8 dots needs, and a bound on what a
// hostile file makes the program allocate, inflated or not.
inline constexpr std::size_t import_size_limit = 64u << 20;

enum class source_status {
    read,
    unreadable, // cannot be opened or read: the reason as strerror gives it
    refused,    // larger than the limit, or broken gzip data
};

struct import_source {
    std::string bytes; // the file, inflated; of a gzip PCF kept compressed, its magic number alone
    indexed_gzip kept; // a gzip PCF kept compressed; no bytes for any other file
};

// The file at `path` ("-" for standard input), the reason in `error` when
// it cannot be read.
source_status read_import_source(const std::string &path, import_source &source, std::string &error);

// The source read by the reader of `format`, a raw dump laid out as
// `raw_layout` says; a gzip PCF kept compressed is inflated whole for any
// reader but FreeType's.
bool read_source_as(font_format format, import_source &source, const byte_layout &raw_layout, bitmap_font &font,
                    std::string &error);
