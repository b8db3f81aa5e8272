// SPDX-License-Identifier: MIT
// The formats `dotfont export` writes a font in, for toolchains other than
// dotasm's: a C header, a ROM image, GNU as source, BDF, PSF2 and .hex.
#pragma once

#include "source/glyph.h"
#include "export/glyph_layout.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class export_format { c, bin, gas, bdf, psf, hex };

std::optional<export_format> export_format_named(std::string_view name);
inline constexpr std::string_view export_format_names = "c, bin, gas, bdf, psf, hex";

// Whether the format's bytes are laid out by --bit-order, --layout and
// --invert; the others store their bitmaps as their format fixes it.
bool takes_byte_layout(export_format format);
// Whether the format is text: the binary ones are refused to a terminal.
bool is_binary(export_format format);

struct export_settings {
    export_format format = export_format::c;
    std::string name;    // the C array, the label, the BDF family
    std::string section = ".rodata";
    byte_layout layout;
    int first = -1, last = -1; // the code range of the table formats; -1: the font's own
    std::uint8_t fill = 0;     // the bytes of a code the font lacks, in the table formats
    std::string source;        // the font's file name, for the comments
};

// The font, one glyph a code in code order, written as settings.format
// says. `unmapped` gets the codes a format keyed by Unicode cannot hold
// (.hex: codes outside 0x20-0x7E and 0xA1-0xDF).
std::string export_font(const std::vector<drawn_glyph> &glyphs, const export_settings &settings,
                        std::vector<int> &unmapped);
