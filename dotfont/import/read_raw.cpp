// SPDX-License-Identifier: MIT
// Raw 8x8 ROM dumps: glyphs of eight bytes one after another, the code being
// the index. Dumps of character ROMs hold the leftmost dot in the most
// significant bit, as the shift registers that fed the screen took them;
// images made for other displays hold a byte a column, or the other order.
#include "import/font_readers.h"

#include "text/translation.h"

namespace {

constexpr std::size_t glyph_size = 8;
constexpr std::size_t least_glyphs = 256;

} // namespace

bool read_raw(std::string_view bytes, bitmap_font &font, std::string &error)
{
    return read_raw_laid_out(bytes, rom_layout, font, error);
}

bool read_raw_laid_out(std::string_view bytes, const byte_layout &layout, bitmap_font &font, std::string &error)
{
    if (bytes.size() < least_glyphs * glyph_size || bytes.size() % glyph_size != 0) {
        error = format_text(_("a raw 8x8 dump is 256 or more glyphs of 8 bytes; this file has %s bytes"),
                            {std::to_string(bytes.size())});
        return false;
    }
    std::size_t count = bytes.size() / glyph_size;
    if (!has_room(font, count, 8, 8, error))
        return false;
    font.glyphs.reserve(count);
    for (std::uint32_t i = 0; i < count; i++) {
        glyph_rows laid_out;
        for (std::size_t b = 0; b < glyph_size; b++)
            laid_out[b] = static_cast<std::uint8_t>(bytes[i * glyph_size + b]);
        glyph_rows rows = lay_out_glyph(rows_of_laid_out(laid_out, layout), rom_layout);
        if (!add_glyph(font, glyph_from_msb_rows(rows.data(), 8, 8), error) || !add_code(font, i, i, error))
            return false;
    }
    font.ascent = 8;
    // Read only when named: the dump of the machine's own character ROM,
    // taken by its byte codes throughout.
    font.upper_half_is_jis = true;
    font.strikes.push_back("8x8");
    return true;
}
