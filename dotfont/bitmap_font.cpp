// Glyphs of the fixed-cell formats and of code tables, from their packed rows.
#include "bitmap_font.h"

// Each row starts on a fresh byte, its highest bit the leftmost dot. A width of 12 takes (12 + 7)
// / 8 = 2 bytes a row, and x = 9 is bit 6 of the second; `rows` must hold `height` such rows.
bitmap_glyph glyph_from_msb_rows(const unsigned char *rows, int width, int height)
{
    bitmap_glyph glyph;
    glyph.width = width;
    glyph.height = height;
    glyph.top = height;
    glyph.dots.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::size_t row_bytes = (static_cast<std::size_t>(width) + 7) / 8;
    for (int y = 0; y < height; y++) {
        const unsigned char *row = rows + static_cast<std::size_t>(y) * row_bytes;
        for (int x = 0; x < width; x++)
            glyph.dots[static_cast<std::size_t>(y) * width + x] = row[x / 8] >> (7 - x % 8) & 1;
    }
    return glyph;
}

// Bit 0 is the leftmost dot here, the reverse of glyph_from_msb_rows: a byte of 0x01 sets x = 0.
void add_table_glyph(bitmap_font &font, int code, const std::array<std::uint8_t, 8> &rows)
{
    bitmap_glyph glyph;
    glyph.width = glyph.height = glyph.top = 8;
    for (std::uint8_t byte : rows)
        for (int x = 0; x < 8; x++)
            glyph.dots.push_back(byte >> x & 1);
    // Must precede the push below: the size is still the index this glyph will get.
    font.codes.push_back({static_cast<std::uint32_t>(code), static_cast<std::uint32_t>(font.glyphs.size())});
    font.glyphs.push_back(std::move(glyph));
}

void finish_table(bitmap_font &font)
{
    font.ascent = 8;
    font.is_code_table = true;
    font.strikes.push_back("8x8");
}
