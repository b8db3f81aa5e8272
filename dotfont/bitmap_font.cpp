// Glyphs of the fixed-cell formats, from their packed rows.
#include "bitmap_font.h"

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
