// SPDX-License-Identifier: MIT
// FONTX2, the DOS/V bitmap fonts: a 17-byte header ("FONTX2", the name in
// eight bytes, width, height, code flag), then for the single-byte kind 256
// glyphs in code order.
#include "import/font_readers.h"

#include "text/translation.h"

namespace {

// Reads a single-byte FONTX2 file into a font of 256 glyphs, where each code equals the glyph's
// index. read_fontx checks the magic, the code flag, the dot size and the file length in that
// order, and adds the first glyph only once all of them pass. probe_fontx tests the magic alone,
// so a file it accepts can still be refused here.
constexpr std::string_view magic = "FONTX2";
constexpr std::size_t header_size = 17;
constexpr std::size_t width_at = 14, height_at = 15, code_flag_at = 16;
constexpr unsigned single_byte_codes = 0;
constexpr std::size_t glyph_count = 256;

} // namespace

bool probe_fontx(const format_probe &file)
{
    return file.bytes.starts_with(magic);
}

bool read_fontx(std::string_view bytes, bitmap_font &font, std::string &error)
{
    if (bytes.size() < header_size || !bytes.starts_with(magic))
        return refuse(error, _("not a FONTX2 file (no 17-byte header starting \"FONTX2\")"));
    // The casts keep a size of 128 or more positive where char is signed.
    int width = static_cast<unsigned char>(bytes[width_at]);
    int height = static_cast<unsigned char>(bytes[height_at]);
    unsigned code_flag = static_cast<unsigned char>(bytes[code_flag_at]);
    if (code_flag != single_byte_codes)
        return refuse(error, format_text(_("a double-byte FONTX2 font (code flag %s), which has no ANK glyphs; its "
                                           "single-byte companion file has them"),
                                         {std::to_string(code_flag)}));
    if (width == 0 || height == 0)
        return refuse(error, format_text(_("the FONTX2 header gives glyphs of %sx%s dots"),
                                         {std::to_string(width), std::to_string(height)}));
    // Each row is padded to whole bytes: 9x16 dots take (9 + 7) / 8 = 2 bytes a row and 32 a
    // glyph, so the file needs 17 + 256 * 32 = 8209 bytes. The size check above keeps the
    // subtraction below from wrapping, and bytes after the last glyph are ignored.
    std::size_t glyph_size = static_cast<std::size_t>((width + 7) / 8) * height;
    if (bytes.size() - header_size < glyph_count * glyph_size)
        return refuse(error, format_text(_("the file ends before its 256 glyphs of %sx%s dots"),
                                         {std::to_string(width), std::to_string(height)}));
    for (std::uint32_t i = 0; i < glyph_count; i++) {
        auto rows = reinterpret_cast<const unsigned char *>(bytes.data() + header_size + i * glyph_size);
        if (!add_glyph(font, glyph_from_msb_rows(rows, width, height), error) || !add_code(font, i, i, error))
            return false;
    }
    font.ascent = height;
    font.upper_half_is_jis = true; // a single-byte FONTX2 is the ANK set of DOS/V
    font.strikes.push_back(std::to_string(width) + "x" + std::to_string(height));
    return true;
}
