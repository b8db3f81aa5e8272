// SPDX-License-Identifier: MIT
// PSF 1 and 2, the Linux console fonts: a header, the glyphs' packed rows,
// and optionally a table of the code points each glyph shows.
#include "import/font_readers.h"

#include "text/utf8.h"
#include "text/translation.h"

#include <cstdint>

namespace {

// Turns a PSF 1 or PSF 2 file into glyphs and the codes that reach them. read_psf picks the
// version by its magic, and that version's reader checks the header against the file size before
// read_psf_glyphs unpacks the rows. A header flag then decides the codes: a table reader takes
// them from the file and sets has_unicode_map, while number_glyphs uses the glyph indexes. Both go
// by font.glyphs.size(), so the glyphs must be read first, into a font that held none.
constexpr std::string_view psf1_magic = "\x36\x04";
constexpr std::string_view psf2_magic = "\x72\xB5\x4A\x86";

constexpr unsigned psf1_mode_512 = 0x01;
constexpr unsigned psf1_mode_has_table = 0x02 | 0x04; // with or without sequences
constexpr std::size_t psf1_header_size = 4;
constexpr std::uint16_t psf1_glyph_end = 0xFFFF;
constexpr std::uint16_t psf1_sequence_start = 0xFFFE;

constexpr std::uint32_t psf2_has_table = 0x01;
constexpr std::size_t psf2_header_size = 32;
constexpr unsigned char psf2_glyph_end = 0xFF;
constexpr unsigned char psf2_sequence_start = 0xFE;

unsigned byte_at(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

// Reads four bytes, lowest first: 20 00 00 00 gives 32. The caller makes sure that at + 3 is
// inside the file.
std::uint32_t le32(std::string_view bytes, std::size_t at)
{
    return byte_at(bytes, at) | byte_at(bytes, at + 1) << 8 | byte_at(bytes, at + 2) << 16 |
           static_cast<std::uint32_t>(byte_at(bytes, at + 3)) << 24;
}

// The glyphs' rows; the caller has checked that the file holds them.
bool read_psf_glyphs(std::string_view bytes, std::size_t at, std::size_t count, std::size_t glyph_size,
                     int width, int height, bitmap_font &font, std::string &error)
{
    // Room for the whole set is checked once, before the reserve, so a count the font cannot take
    // is refused before memory is set aside for it.
    if (!has_room(font, count, static_cast<std::size_t>(width), static_cast<std::size_t>(height), error))
        return false;
    font.glyphs.reserve(count);
    for (std::size_t i = 0; i < count; i++) {
        auto rows = reinterpret_cast<const unsigned char *>(bytes.data() + at + i * glyph_size);
        add_glyph(font, glyph_from_msb_rows(rows, width, height), error);
    }
    font.ascent = height;
    font.strikes.push_back(std::to_string(width) + "x" + std::to_string(height));
    return true;
}

// Gives glyph i the code i, for a font without a table. has_unicode_map is left alone, since these
// codes are positions in the font and not code points.
bool number_glyphs(bitmap_font &font, std::string &error)
{
    for (std::uint32_t i = 0; i < font.glyphs.size(); i++)
        if (!add_code(font, i, i, error))
            return false;
    return true;
}

// PSF 1's table: per glyph, 16-bit code points up to 0xFFFF; those after a
// 0xFFFE are sequences of combining characters, which the cell cannot show.
bool read_psf1_table(std::string_view table, bitmap_font &font, std::string &error)
{
    std::size_t at = 0;
    for (std::uint32_t glyph = 0; glyph < font.glyphs.size(); glyph++) {
        // Starts afresh for each glyph and stays set until the glyph's end mark, because once the
        // first sequence begins no single code points follow in that entry.
        bool in_sequence = false;
        for (;;) {
            if (at + 2 > table.size())
                return refuse(error, format_text(_("the Unicode table ends inside the entry of glyph %s"),
                                                 {std::to_string(glyph)}));
            // Two bytes, low one first: 41 00 FF FF gives the glyph the code 0x41 and ends its
            // entry. An entry may also be just the end mark, which leaves the glyph without a
            // code.
            std::uint16_t value = static_cast<std::uint16_t>(byte_at(table, at) | byte_at(table, at + 1) << 8);
            at += 2;
            if (value == psf1_glyph_end)
                break;
            if (value == psf1_sequence_start)
                in_sequence = true;
            else if (!in_sequence && !add_code(font, value, glyph, error))
                return false;
        }
    }
    // Set only when every glyph's entry has been read to its end; bytes left after the last entry
    // are ignored.
    font.has_unicode_map = true;
    return true;
}

// PSF 2's table: per glyph, UTF-8 characters up to 0xFF, sequences after 0xFE.
bool read_psf2_table(std::string_view table, bitmap_font &font, std::string &error)
{
    std::size_t at = 0;
    for (std::uint32_t glyph = 0; glyph < font.glyphs.size(); glyph++) {
        bool in_sequence = false;
        for (;;) {
            if (at >= table.size())
                return refuse(error, format_text(_("the Unicode table ends inside the entry of glyph %s"),
                                                 {std::to_string(glyph)}));
            // The marks FF and FE must be tested before decoding: neither byte can occur in UTF-8,
            // so next_utf8 would have no character to return for them.
            if (byte_at(table, at) == psf2_glyph_end) {
                at++;
                break;
            }
            if (byte_at(table, at) == psf2_sequence_start) {
                at++;
                in_sequence = true;
                continue;
            }
            // The loop relies on next_utf8 to move `at` past the character it decodes. Characters
            // inside a sequence are decoded too, though not added, so that the next mark is found
            // at the right place.
            long value = next_utf8(table, at);
            if (value < 0)
                return refuse(error, format_text(_("the Unicode table has bytes that are not UTF-8 in the entry of glyph "
                                                   "%s"),
                                                 {std::to_string(glyph)}));
            if (!in_sequence && !add_code(font, static_cast<std::uint32_t>(value), glyph, error))
                return false;
        }
    }
    font.has_unicode_map = true;
    return true;
}

bool read_psf1(std::string_view bytes, bitmap_font &font, std::string &error)
{
    if (bytes.size() < psf1_header_size)
        return refuse(error, _("the PSF 1 header is cut short"));
    unsigned mode = byte_at(bytes, 2);
    std::size_t height = byte_at(bytes, 3);
    // The 512 bit is the only source of the count; the PSF 1 header holds no number of glyphs.
    std::size_t count = mode & psf1_mode_512 ? 512 : 256;
    if (height == 0)
        return refuse(error, _("the PSF 1 header gives glyphs of 0 rows"));
    // The width is fixed at 8, so a row is one byte and a glyph takes `height` bytes: 256 glyphs
    // of 16 rows need 4096 bytes after the header.
    if (bytes.size() - psf1_header_size < count * height)
        return refuse(error, format_text(_("the file ends before its %s glyphs of 8x%s dots"),
                                         {std::to_string(count), std::to_string(height)}));
    if (!read_psf_glyphs(bytes, psf1_header_size, count, height, 8, static_cast<int>(height), font, error))
        return false;
    if (!(mode & psf1_mode_has_table))
        return number_glyphs(font, error);
    return read_psf1_table(bytes.substr(psf1_header_size + count * height), font, error);
}

bool read_psf2(std::string_view bytes, bitmap_font &font, std::string &error)
{
    if (bytes.size() < psf2_header_size)
        return refuse(error, _("the PSF 2 header is cut short"));
    std::uint32_t header_size = le32(bytes, 8), flags = le32(bytes, 12), count = le32(bytes, 16),
                  glyph_size = le32(bytes, 20), height = le32(bytes, 24), width = le32(bytes, 28);
    // The glyphs start at the header size the file gives, which may be more than 32. The upper
    // bound keeps the subtraction in the count check below from wrapping.
    if (header_size < psf2_header_size || header_size > bytes.size())
        return refuse(error, format_text(_("the PSF 2 header gives a header size of %s bytes in a file of %s"),
                                         {std::to_string(header_size), std::to_string(bytes.size())}));
    // The limits on width and height come before the product so that it fits in 32 bits: at most
    // 8192 * 65535 = 536862720. A 12x24 glyph must give 2 * 24 = 48 bytes. As neither side is
    // zero, glyph_size is not zero either, and the division below is sound.
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF ||
        glyph_size != (width + 7) / 8 * height)
        return refuse(error, format_text(_("the PSF 2 header gives glyphs of %sx%s dots in %s bytes"),
                                         {std::to_string(width), std::to_string(height), std::to_string(glyph_size)}));
    // Checked before anything is allocated: the glyphs the header claims are in the file.
    if (count == 0 || count > (bytes.size() - header_size) / glyph_size)
        return refuse(error, format_text(_("the PSF 2 header claims %s glyphs of %s bytes, more than the file holds"),
                                         {std::to_string(count), std::to_string(glyph_size)}));
    if (!read_psf_glyphs(bytes, header_size, count, glyph_size, static_cast<int>(width), static_cast<int>(height),
                         font, error))
        return false;
    if (!(flags & psf2_has_table))
        return number_glyphs(font, error);
    // The count check keeps this offset within the file. If it falls exactly at the end, the table
    // is empty and the reader refuses it at glyph 0.
    return read_psf2_table(bytes.substr(header_size + std::size_t{count} * glyph_size), font, error);
}

} // namespace

bool probe_psf(const format_probe &file)
{
    return file.bytes.starts_with(psf1_magic) || file.bytes.starts_with(psf2_magic);
}

// Tests the magic again rather than relying on probe_psf, so it can be called on a file that was
// not probed.
bool read_psf(std::string_view bytes, bitmap_font &font, std::string &error)
{
    if (bytes.starts_with(psf1_magic))
        return read_psf1(bytes, font, error);
    if (bytes.starts_with(psf2_magic))
        return read_psf2(bytes, font, error);
    return refuse(error, _("not a PSF file (no PSF 1 or PSF 2 magic number)"));
}
