// SPDX-License-Identifier: MIT
// Fuzz target: arbitrary bytes through one of the import readers or the
// gzip wrapper, chosen by the first byte, then through the placement and
// the writer. A reader either gives a font or says what is wrong; a font
// it gives places and writes, and the written source reads back, by
// dotasm's rules, as the rows that were placed.
#include "source/drawn_writer.h"
#include "import/font_format.h"
#include "import/glyph_placement.h"
#include "import/gzip_access.h"
#include "reference_converter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

constexpr std::size_t fuzz_inflate_limit = 1 << 20;

// The gzip wrapper: whatever it holds stays within the limit.
void check_inflate(std::string_view bytes)
{
    std::string inflated, error;
    if (inflate_gzip(std::string(bytes), fuzz_inflate_limit, inflated, error))
        require(inflated.size() <= fuzz_inflate_limit, "inflated data stays within the limit");
    else
        require(!error.empty(), "broken gzip data has a reason");
}

// An input's first byte, modulo one more than the count of formats, chooses
// a format in the order of their enumeration, or after them the gzip wrapper.
constexpr unsigned format_count = static_cast<unsigned>(font_format::freetype) + 1;

void check_font(const bitmap_font &font)
{
    for (const code_entry &entry : font.codes)
        require(entry.glyph < font.glyphs.size(), "every code reaches a glyph");
    for (const bitmap_glyph &glyph : font.glyphs)
        require(glyph.dots.size() == static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height),
                "a glyph has width times height dots");
}

// The placed rows are what dotasm reads from the written source.
void check_written(const placed_font &placed)
{
    std::string expected;
    for (const drawn_glyph &glyph : placed.glyphs)
        for (std::uint8_t row : glyph.rows)
            expected += static_cast<char>(row);
    require(reference_row_bytes(write_drawn_font(placed.glyphs)) == expected,
            "dotasm reads the written rows back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string_view bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] % (format_count + 1) == format_count) {
        check_inflate(bytes);
        return 0;
    }
    bitmap_font font;
    std::string error;
    if (!read_font_as(static_cast<font_format>(data[0] % (format_count + 1)), bytes, font, error)) {
        require(!error.empty(), "a refused file has a reason");
        return 0;
    }
    check_font(font);
    placement_options options;
    options.crop = true;
    for (int code = 0; code < 256; code++)
        options.codes.push_back(code);
    placed_font placed;
    require(place_glyphs(font, options, placed, error), "with --crop every glyph is placed");
    require(placed.glyphs.size() == 256, "every code has a glyph, blank when missing");
    check_written(placed);
    placement_options strict; // the default set, nothing cropped: placed or refused with a reason
    placed_font strict_placed;
    require(place_glyphs(font, strict, strict_placed, error) || !error.empty(), "a glyph refused has a reason");
    return 0;
}
