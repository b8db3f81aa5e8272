// SPDX-License-Identifier: MIT
// The formats that import reads, listed in one place: each with the names
// --format takes for it, its probe and its reader (font_readers.h). A file
// goes to the reader whose probe knows its content, whatever its name, or
// to the one named with --format.
#pragma once

#include "import/bitmap_font.h"

#include <optional>
#include <string>
#include <string_view>

enum class font_format { psf, fontx, hex, raw, ank_fnt, drawn_text, freetype };

// The format whose magic number or layout the file has; none for a file
// that shows none (a raw dump has no magic number: it is only named).
std::optional<font_format> detect_format(std::string_view bytes);

// The format a --format name stands for: psf, fontx, hex, raw, ank (for
// ANK8H.FNT), drawn, or freetype and the names of its formats (bdf, pcf,
// fnt, fon, ttf, otf, otb).
std::optional<font_format> format_named(std::string_view name);

// The names format_named takes, as "psf, fontx, ...", for its error.
std::string format_names();

// The file read by the reader of `format`.
bool read_font_as(font_format format, std::string_view bytes, bitmap_font &font, std::string &error);
