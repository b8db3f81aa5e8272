// SPDX-License-Identifier: MIT
// Raw 8x8 ROM dumps: glyphs of eight bytes one after another, the code being
// the index. Dumps of character ROMs hold the leftmost dot in the most
// significant bit, as the shift registers that fed the screen took them.
#include "font_readers.h"

namespace {

constexpr std::size_t glyph_size = 8;
constexpr std::size_t least_glyphs = 256;

} // namespace

bool read_raw(std::string_view bytes, bitmap_font &font, std::string &error)
{
    if (bytes.size() < least_glyphs * glyph_size || bytes.size() % glyph_size != 0) {
        error = "a raw 8x8 dump is 256 or more glyphs of 8 bytes; this file has " +
                std::to_string(bytes.size()) + " bytes";
        return false;
    }
    std::size_t count = bytes.size() / glyph_size;
    if (!has_room(font, count, 8, 8, error))
        return false;
    font.glyphs.reserve(count);
    for (std::uint32_t i = 0; i < count; i++) {
        auto rows = reinterpret_cast<const unsigned char *>(bytes.data() + i * glyph_size);
        if (!add_glyph(font, glyph_from_msb_rows(rows, 8, 8), error) || !add_code(font, i, i, error))
            return false;
    }
    font.ascent = 8;
    font.strikes.push_back("8x8");
    return true;
}
