// SPDX-License-Identifier: MIT
// Fuzz target: arbitrary bytes through one of the import readers or the
// gzip wrapper, chosen by the first byte, then through the placement and
// the writer. A reader either gives a font or says what is wrong; a font
// it gives places and writes, and the written source reads back, by
// dotasm's rules, as the rows that were placed.
#include "source/drawn_writer.h"
#include "import/font_format.h"
#include "import/font_readers.h"
#include "import/glyph_placement.h"
#include "import/gzip_access.h"
#include "reference_converter.h"

#include <algorithm>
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
// Reads backwards in pieces, each from an access point: many for a piece
// this small, few enough for a quick run.
constexpr std::size_t backward_piece = 64 * 1024 + 7;

bool same_glyph(const bitmap_glyph &a, const bitmap_glyph &b)
{
    return a.width == b.width && a.height == b.height && a.left == b.left && a.top == b.top && a.dots == b.dots;
}

bool same_font(const bitmap_font &a, const bitmap_font &b)
{
    auto same_code = [](const code_entry &x, const code_entry &y) { return x.code == y.code && x.glyph == y.glyph; };
    return std::equal(a.glyphs.begin(), a.glyphs.end(), b.glyphs.begin(), b.glyphs.end(), same_glyph) &&
           std::equal(a.codes.begin(), a.codes.end(), b.codes.begin(), b.codes.end(), same_code) &&
           a.has_unicode_map == b.has_unicode_map && a.upper_half_is_jis == b.upper_half_is_jis &&
           a.character_set == b.character_set && a.ascent == b.ascent && a.strikes == b.strikes;
}

// The inflated bytes read back through the access points, from the end
// backwards.
std::string read_backwards(const indexed_gzip &gzip)
{
    gzip_reader reader;
    require(open_gzip_reader(reader, gzip), "a reader opens on indexed data");
    std::string bytes(gzip.inflated_size, '\0');
    for (std::size_t end = bytes.size(); end > 0;) {
        std::size_t start = end - std::min(end, backward_piece);
        require(read_gzip_at(reader, start, reinterpret_cast<unsigned char *>(bytes.data() + start), end - start) ==
                    end - start,
                "a read within the data is whole");
        end = start;
    }
    unsigned char past;
    require(read_gzip_at(reader, bytes.size(), &past, 1) == 0, "nothing is read past the end");
    close_gzip_reader(reader);
    return bytes;
}

// The gzip wrapper: whatever it holds stays within the limit; the pass that
// keeps access points refuses what the whole inflation refuses, and reads
// at offsets what it inflates to; FreeType reads a PCF through them as it
// reads the inflated bytes.
void check_inflate(std::string_view bytes)
{
    std::string inflated, error, index_error;
    bool whole = inflate_gzip(std::string(bytes), fuzz_inflate_limit, inflated, error);
    indexed_gzip gzip{std::string(bytes), 0, {}};
    require(index_gzip(gzip, fuzz_inflate_limit, index_error) == whole && index_error == error,
            "the indexing pass refuses what inflation refuses, for the same reason");
    if (!whole) {
        require(!error.empty(), "broken gzip data has a reason");
        return;
    }
    require(inflated.size() <= fuzz_inflate_limit, "inflated data stays within the limit");
    require(gzip.inflated_size == inflated.size() && read_backwards(gzip) == inflated,
            "the data read through the access points is the data inflated");
    if (!inflated.starts_with(pcf_magic))
        return;
    bitmap_font streamed, in_memory;
    std::string streamed_error, memory_error;
    require(read_freetype_gzip(gzip, streamed, streamed_error) == read_freetype(inflated, in_memory, memory_error) &&
                streamed_error == memory_error && same_font(streamed, in_memory),
            "FreeType reads a gzip PCF through the access points as it reads it inflated");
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
