// SPDX-License-Identifier: MIT
// Bitmap fonts through FreeType: BDF, PCF, Windows FNT/FON, and the bitmap
// strikes of TrueType, OpenType and OTB files. The strike of 8 rows is
// chosen by its y_ppem, not by its listed size (a font may list "4x8" for
// it), and every glyph is rendered as 1-bit rows.
#include "import/font_readers.h"

#include "source/text_lines.h"
#include "text/translation.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_WINFONTS_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {

// The first bytes of the files FreeType reads for us: BDF, PCF, a Windows
// FON (an executable), a Windows FNT of version 2 or 3, TrueType and
// OpenType fonts and collections.
constexpr std::string_view bdf_magic = "STARTFONT";
constexpr std::array<std::string_view, 9> magics = {
    bdf_magic, pcf_magic, "MZ", std::string_view("\x00\x02", 2), std::string_view("\x00\x03", 2),
    std::string_view("\x00\x01\x00\x00", 4), "true", "OTTO", "ttcf"};

constexpr int wanted_rows = 8;
constexpr FT_Int32 mono_load_flags = FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO;

int pixels(FT_Pos value_26_6)
{
    return static_cast<int>((value_26_6 + 32) >> 6);
}

// The strike whose y_ppem is 8; else the one whose height is nearest to 8
// rows, the smaller of two as near. A taller strike's glyphs then meet the
// size check of the placement, which names the strikes.
int choose_strike(const FT_Face face)
{
    int best = 0;
    auto distance = [face](int i) { return std::abs(face->available_sizes[i].height - wanted_rows) * 2 +
                                           (face->available_sizes[i].height > wanted_rows); };
    for (int i = 0; i < face->num_fixed_sizes; i++) {
        if (pixels(face->available_sizes[i].y_ppem) == wanted_rows)
            return i;
        if (distance(i) < distance(best))
            best = i;
    }
    return best;
}

void list_strikes(const FT_Face face, bitmap_font &font)
{
    for (int i = 0; i < face->num_fixed_sizes; i++) {
        const FT_Bitmap_Size &size = face->available_sizes[i];
        font.strikes.push_back(format_text(_("%sx%s (%s pixels per em)"),
                                           {std::to_string(size.width), std::to_string(size.height),
                                            std::to_string(pixels(size.y_ppem))}));
    }
}

bool glyph_from_bitmap(const FT_GlyphSlot slot, bitmap_glyph &glyph)
{
    const FT_Bitmap &bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.rows > 0 && bitmap.width > 0)
        return false;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.dots.resize(static_cast<std::size_t>(bitmap.width) * bitmap.rows);
    // A BDF glyph that ends before its BITMAP has a size but no rows: blank.
    if (!bitmap.buffer)
        return true;
    // A negative pitch stores the rows bottom up.
    const unsigned char *top_row = bitmap.buffer;
    if (bitmap.pitch < 0 && bitmap.rows > 0)
        top_row -= static_cast<std::ptrdiff_t>(bitmap.rows - 1) * bitmap.pitch;
    for (unsigned y = 0; y < bitmap.rows; y++) {
        const unsigned char *row = top_row + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (unsigned x = 0; x < bitmap.width; x++)
            glyph.dots[static_cast<std::size_t>(y) * bitmap.width + x] = row[x / 8] >> (7 - x % 8) & 1;
    }
    return true;
}

// Whether a BDF or PCF character set registry is JIS X 0201's
// ("JISX0201.1976", in either case).
bool is_jis_registry(std::string_view registry)
{
    constexpr std::string_view jis = "jisx0201";
    if (registry.size() < jis.size())
        return false;
    for (std::size_t i = 0; i < jis.size(); i++)
        if (std::tolower(static_cast<unsigned char>(registry[i])) != jis[i])
            return false;
    return true;
}

// The registry of an XLFD font name ("-misc-fixed-...-JISX0201.1976-0"):
// its last field but one.
std::string_view xlfd_registry(std::string_view name)
{
    std::size_t last = name.rfind('-');
    if (last == 0 || last == std::string_view::npos)
        return {};
    std::size_t before = name.rfind('-', last - 1);
    return before == std::string_view::npos ? std::string_view{} : name.substr(before + 1, last - before - 1);
}

// The XLFD name of a BDF or PCF font: PCF keeps it as its FONT property,
// BDF on a FONT line of its own, which FreeType does not pass on.
std::string xlfd_name(FT_Face face, std::string_view bytes)
{
    BDF_PropertyRec name;
    if (FT_Get_BDF_Property(face, "FONT", &name) == 0 && name.type == BDF_PROPERTY_TYPE_ATOM && name.u.atom)
        return name.u.atom;
    text_lines lines{bytes.starts_with(bdf_magic) ? bytes : std::string_view{}};
    for (std::string_view line; next_line(lines, line) && !line.starts_with("STARTCHAR");)
        if (line.starts_with("FONT "))
            return std::string(line.substr(5));
    return {};
}

// Whether a BDF or PCF font says it is JIS X 0201: by its CHARSET_REGISTRY,
// or by its XLFD name alone, as some do whose properties say ISO 8859-1
// (for which FreeType makes a Unicode map of their byte codes).
bool bdf_says_jis(FT_Face face, std::string_view bytes, const char *registry)
{
    return (registry && is_jis_registry(registry)) || is_jis_registry(xlfd_registry(xlfd_name(face, bytes)));
}

// What a BDF, PCF or Windows FNT font says of its character set; other
// formats say nothing of one beside their maps.
void read_character_set(FT_Face face, std::string_view bytes, bitmap_font &font)
{
    const char *encoding = nullptr, *registry = nullptr;
    FT_WinFNT_HeaderRec header;
    if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) == 0) {
        font.upper_half_is_jis = bdf_says_jis(face, bytes, registry);
        if (registry)
            font.character_set = std::string(registry) + (encoding ? "-" + std::string(encoding) : "");
    } else if (FT_Get_WinFNT_Header(face, &header) == 0) {
        font.upper_half_is_jis = header.charset == FT_WinFNT_ID_CP932;
        font.character_set = format_text(_("Windows character set %s"), {std::to_string(header.charset)});
    }
}

// A Unicode map where the font has one and does not say it is JIS X 0201;
// else the font's first map, read by its byte codes.
bool choose_charmap(FT_Face face, std::string_view bytes, bitmap_font &font)
{
    read_character_set(face, bytes, font);
    if (!font.upper_half_is_jis && FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
        font.has_unicode_map = true;
        return true;
    }
    return face->num_charmaps > 0 && FT_Set_Charmap(face, face->charmaps[0]) == 0;
}

bool read_strike_glyphs(FT_Face face, bitmap_font &font, std::string &error)
{
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
        if (!is_wanted(font, static_cast<std::uint32_t>(code)))
            continue;
        bitmap_glyph glyph;
        if (FT_Load_Glyph(face, index, mono_load_flags) != 0) {
            error = format_text(_("FreeType cannot render glyph %s as a 1-bit bitmap"), {std::to_string(index)});
            return false;
        }
        if (!has_room(font, 1, face->glyph->bitmap.width, face->glyph->bitmap.rows, error))
            return false;
        if (!glyph_from_bitmap(face->glyph, glyph)) {
            error = format_text(_("FreeType renders glyph %s in more than one bit a dot"), {std::to_string(index)});
            return false;
        }
        auto glyph_index = static_cast<std::uint32_t>(font.glyphs.size());
        if (!add_glyph(font, std::move(glyph), error) ||
            !add_code(font, static_cast<std::uint32_t>(code), glyph_index, error))
            return false;
    }
    return true;
}

bool read_face(FT_Face face, std::string_view bytes, bitmap_font &font, std::string &error)
{
    list_strikes(face, font);
    if (face->num_fixed_sizes == 0) {
        error = _("no bitmap strike: an outline font has no dots to import");
        return false;
    }
    int strike = choose_strike(face);
    if (FT_Select_Size(face, strike) != 0) {
        error = format_text(_("FreeType cannot select the strike %s"), {font.strikes[static_cast<std::size_t>(strike)]});
        return false;
    }
    font.ascent = pixels(face->size->metrics.ascender);
    if (!choose_charmap(face, bytes, font)) {
        error = _("no character map: no glyph has a code");
        return false;
    }
    return read_strike_glyphs(face, font, error);
}

// The face that `args` open, read.
bool read_opened_face(const FT_Open_Args &args, std::string_view bytes, bitmap_font &font, std::string &error)
{
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        error = _("FreeType cannot start");
        return false;
    }
    FT_Face face;
    bool read = false;
    if (FT_Open_Face(library, &args, 0, &face) != 0) {
        error = _("not a font file that FreeType reads (BDF, PCF, FNT, FON, TrueType, OpenType)");
    } else {
        read = read_face(face, bytes, font, error);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return read;
}

// FreeType's read of a stream; a count of 0 is a seek, refused (nonzero)
// past the end.
unsigned long read_gzip_stream(FT_Stream stream, unsigned long offset, unsigned char *buffer, unsigned long count)
{
    if (count == 0)
        return offset > stream->size;
    return read_gzip_at(*static_cast<gzip_reader *>(stream->descriptor.pointer), offset, buffer, count);
}

} // namespace

bool probe_freetype(const format_probe &file)
{
    return std::any_of(magics.begin(), magics.end(), [&](std::string_view magic) { return file.bytes.starts_with(magic); });
}

bool read_freetype(std::string_view bytes, bitmap_font &font, std::string &error)
{
    FT_Open_Args args{};
    args.flags = FT_OPEN_MEMORY;
    args.memory_base = reinterpret_cast<const FT_Byte *>(bytes.data());
    args.memory_size = static_cast<FT_Long>(bytes.size());
    return read_opened_face(args, bytes, font, error);
}

bool read_freetype_gzip(const indexed_gzip &gzip, bitmap_font &font, std::string &error)
{
    gzip_reader reader;
    if (!open_gzip_reader(reader, gzip)) {
        error = _("zlib cannot start");
        return false;
    }
    FT_StreamRec stream{};
    stream.size = gzip.inflated_size;
    stream.descriptor.pointer = &reader;
    stream.read = read_gzip_stream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream;
    bool read = read_opened_face(args, pcf_magic, font, error);
    close_gzip_reader(reader);
    return read;
}
