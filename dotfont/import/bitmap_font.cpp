// SPDX-License-Identifier: MIT
// Glyphs of the fixed-cell formats and of code tables, from their packed rows.
#include "import/bitmap_font.h"

#include "text/translation.h"

#include <algorithm>

// `rows` must hold `height` times ceil(width / 8) bytes; nothing here checks it. The glyph counts
// toward the font's memory limit only once add_glyph takes it.
bitmap_glyph glyph_from_msb_rows(const unsigned char *rows, int width, int height)
{
    bitmap_glyph glyph;
    glyph.width = width;
    glyph.height = height;
    // The bitmap stands wholly above the baseline, so in a font whose ascent equals `height` its
    // first row lands on row 0 of the cell.
    glyph.top = height;
    glyph.dots.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Rows are padded to whole bytes: 12 dots take (12 + 7) / 8 = 2 bytes, and dot 10 is bit 5 of
    // the second.
    std::size_t row_bytes = (static_cast<std::size_t>(width) + 7) / 8;
    for (int y = 0; y < height; y++) {
        const unsigned char *row = rows + static_cast<std::size_t>(y) * row_bytes;
        for (int x = 0; x < width; x++)
            glyph.dots[static_cast<std::size_t>(y) * width + x] = row[x / 8] >> (7 - x % 8) & 1;
    }
    return glyph;
}

bool has_room(const bitmap_font &font, std::size_t count, std::size_t width, std::size_t height,
              std::string &error)
{
    constexpr std::size_t largest_side = 0xFFFF; // so that width times height cannot overflow
    // Sides are clamped only to keep the product in range; the test below refuses the oversized
    // ones. Dividing the remaining room by `each`, which is never 0, avoids an overflow in count
    // times size.
    std::size_t each = sizeof(bitmap_glyph) + std::min(width, largest_side) * std::min(height, largest_side);
    if (width <= largest_side && height <= largest_side && count <= (font_memory_limit - font.held) / each)
        return true;
    error = format_text(_("%s glyphs of %sx%s dots are more than import holds (%s MiB)"),
                        {std::to_string(count), std::to_string(width), std::to_string(height),
                         std::to_string(font_memory_limit >> 20)});
    return false;
}

// has_unicode_map must be settled before this is called, as it picks the list. The binary search
// relies on both lists being sorted.
bool is_wanted(const bitmap_font &font, std::uint32_t code)
{
    const std::vector<std::uint32_t> &codes = font.has_unicode_map ? font.wanted.code_points : font.wanted.byte_codes;
    return font.wanted.all || std::binary_search(codes.begin(), codes.end(), code);
}

// A negative side turns into a huge unsigned number and is refused by has_room.
bool add_glyph(bitmap_font &font, bitmap_glyph glyph, std::string &error)
{
    if (!has_room(font, 1, static_cast<std::size_t>(glyph.width), static_cast<std::size_t>(glyph.height), error))
        return false;
    // Counted before the move, which empties `glyph.dots`.
    font.held += sizeof(bitmap_glyph) + glyph.dots.size();
    font.glyphs.push_back(std::move(glyph));
    return true;
}

// Duplicates are kept, and the lookup in place_glyphs uses the first. `glyph` is not checked here,
// yet it must index an existing glyph by the time of placement.
bool add_code(bitmap_font &font, std::uint32_t code, std::uint32_t glyph, std::string &error)
{
    // Compares the room left instead of adding to `held`; the subtraction cannot wrap because
    // `held` grows only after such a check.
    if (font_memory_limit - font.held < sizeof(code_entry)) {
        error = format_text(_("more codes than import holds (%s MiB)"), {std::to_string(font_memory_limit >> 20)});
        return false;
    }
    font.held += sizeof(code_entry);
    font.codes.push_back({code, glyph});
    return true;
}

bool add_table_glyph(bitmap_font &font, int code, const glyph_rows &rows, std::string &error)
{
    bitmap_glyph glyph;
    glyph.width = glyph.height = glyph.top = 8;
    for (std::uint8_t byte : rows)
        for (int x = 0; x < 8; x++)
            glyph.dots.push_back(byte >> x & 1);
    // Taken before the glyph is added, when the size is still the index it will get.
    auto index = static_cast<std::uint32_t>(font.glyphs.size());
    return add_glyph(font, std::move(glyph), error) && add_code(font, static_cast<std::uint32_t>(code), index, error);
}

// An ascent of 8 matches the `top` of 8 in add_table_glyph, so row 0 is placed at 8 - 8 + 0 = 0.
void finish_table(bitmap_font &font)
{
    font.ascent = 8;
    font.is_code_table = true;
    font.upper_half_is_jis = true; // the byte codes that dotasm reads
    font.strikes.push_back("8x8");
}
