// SPDX-License-Identifier: MIT
// The readers of the formats that import reads by its own code, on small
// files built here byte by byte: what each gives, and how each refuses a
// broken or hostile file.
#include "import/font_format.h"
#include "import/font_readers.h"
#include "import/glyph_placement.h"
#include "import/gzip_access.h"
#include "gzip_bytes.h"
#include "import_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {

// Gives the four bytes low byte first, so le32(32) is 20 00 00 00. The braces build the string
// from a list of characters, which keeps zero bytes that a C string would end at.
std::string le32(std::uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

// The magic and seven 32-bit fields make 4 + 7 * 4 = 32 bytes, the header size written in the
// third field, so whatever a test appends next is where the glyphs start. Nothing checks that the
// arguments agree with each other; the refusal cases depend on that.
std::string psf2_header(std::uint32_t flags, std::uint32_t count, std::uint32_t glyph_size, std::uint32_t height,
                        std::uint32_t width)
{
    return "\x72\xB5\x4A\x86" + le32(0) + le32(32) + le32(flags) + le32(count) + le32(glyph_size) + le32(height) +
           le32(width);
}

// Glyph i of a test font: row r is the byte i + r, leftmost dot first.
std::string msb_glyph(int i, int rows)
{
    // One byte a row, so these glyphs are 8 dots wide. The cast wraps past 255: row 1 of glyph 255
    // is 0x00, and dots_of agrees because it reads just the low eight bits of i + r.
    std::string glyph;
    for (int r = 0; r < rows; r++)
        glyph += static_cast<char>(i + r);
    return glyph;
}

// The dots of glyph i as a reader should give them.
std::vector<std::uint8_t> dots_of(int i, int rows)
{
    // One element a dot, row by row, each 0 or 1. The shift binds tighter than the mask: row 0 of
    // glyph 0x41 gives 0 1 0 0 0 0 0 1.
    std::vector<std::uint8_t> dots;
    for (int r = 0; r < rows; r++)
        for (int x = 7; x >= 0; x--)
            dots.push_back(static_cast<std::uint8_t>((i + r) >> x & 1));
    return dots;
}

// Returns the glyph of the first entry with this code, or null when the font has none. The pointer
// leads into font.glyphs, so it holds while that vector is left alone, and two codes mapped to one
// glyph give equal pointers.
const bitmap_glyph *glyph_for(const bitmap_font &font, std::uint32_t code)
{
    for (const code_entry &entry : font.codes)
        if (entry.code == code)
            return &font.glyphs[entry.glyph];
    return nullptr;
}

TEST(PsfReader, Psf1WithoutTableIsReadByPosition)
{
    // Mode 0 means 256 glyphs and no table, and the last byte is the 8 rows of a glyph. The length
    // is given because the zero mode byte would end the literal early.
    std::string file("\x36\x04\x00\x08", 4);
    for (int i = 0; i < 256; i++)
        file += msb_glyph(i, 8);
    bitmap_font font;
    std::string error;
    ASSERT_TRUE(read_psf(file, font, error)) << error;
    EXPECT_FALSE(font.has_unicode_map);
    ASSERT_EQ(font.glyphs.size(), 256u);
    // Without a table the position is the code, so 0x41 must find the 66th glyph, whose first row
    // is the byte 0x41.
    const bitmap_glyph *a = glyph_for(font, 0x41);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->dots, dots_of(0x41, 8));
    EXPECT_EQ(font.ascent - a->top, 0); // the cell's top row is the glyph's
}

TEST(PsfReader, Psf1TableMapsCodePointsAndSkipsSequences)
{
    std::string file = "\x36\x04\x02\x06"; // with a table, glyphs of 8x6
    for (int i = 0; i < 256; i++)
        file += msb_glyph(i, 6);
    // Writes one glyph's table entry as 16-bit values, low byte first. 0xFFFF ends the entry;
    // after 0xFFFE come the characters of a combining sequence, which stand for no single code
    // point.
    auto entry = [](std::initializer_list<std::uint16_t> values) {
        std::string bytes;
        for (std::uint16_t v : values)
            bytes += {static_cast<char>(v), static_cast<char>(v >> 8)};
        return bytes;
    };
    file += entry({0x0041, 0x0391, 0xFFFE, 0x0042, 0x0301, 0xFFFF}); // glyph 0: 'A', 'Α', a sequence
    // Each further glyph i gets the one code 0x2000 + i, so that 0x2005 can be traced back to
    // glyph 5. The table needs an entry for all 256 glyphs, or the reader would run out of file.
    for (int i = 1; i < 256; i++)
        file += entry({static_cast<std::uint16_t>(0x2000 + i), 0xFFFF});
    bitmap_font font;
    std::string error;
    ASSERT_TRUE(read_psf(file, font, error)) << error;
    EXPECT_TRUE(font.has_unicode_map);
    ASSERT_NE(glyph_for(font, 0x41), nullptr);
    EXPECT_EQ(glyph_for(font, 0x41)->dots, dots_of(0, 6));
    // Compares pointers, not dots: both codes must lead to the same stored glyph, not to two equal
    // copies.
    EXPECT_EQ(glyph_for(font, 0x391), glyph_for(font, 0x41));
    EXPECT_EQ(glyph_for(font, 0x42), nullptr); // only in a sequence
    EXPECT_EQ(glyph_for(font, 0x2005)->dots, dots_of(5, 6));
}

TEST(PsfReader, Psf2WideGlyphsAndUtf8Table)
{
    // Glyphs 10 dots wide: two bytes a row, the last six bits padding.
    std::string file = psf2_header(1, 2, 2 * 3, 3, 10);
    // Six bytes a glyph, two for each of three rows. Glyph 0 starts with FF C0, which is 8 + 2 =
    // 10 set dots, and glyph 1 has a single dot in its last row. The lengths keep the zero bytes
    // in the strings.
    file += std::string("\xFF\xC0\x80\x40\x00\x00", 6) + std::string("\x00\x00\x00\x00\x01\x00", 6);
    file += "\xEF\xBD\xB1\xFF"; // glyph 0: U+FF71
    // 0xFE starts a sequence and 0xFF ends the entry. The literal is split because 'e' is a hex
    // digit and would be read as part of the escape before it.
    file += "a\xFE" "e\xCC\x81\xFF"; // glyph 1: 'a', then a sequence
    bitmap_font font;
    std::string error;
    ASSERT_TRUE(read_psf(file, font, error)) << error;
    const bitmap_glyph *kana = glyph_for(font, 0xFF71);
    ASSERT_NE(kana, nullptr);
    EXPECT_EQ(kana->width, 10);
    // Three rows of 10 dots: the padding bits must not appear, so row r starts at index r * 10 and
    // not at r * 16.
    std::vector<std::uint8_t> expected(30, 0);
    for (int x = 0; x < 10; x++)
        expected[static_cast<std::size_t>(x)] = 1;
    expected[10] = 1; // row 1: 0x80 0x40, the first and the tenth dot
    expected[19] = 1;
    EXPECT_EQ(kana->dots, expected);
    ASSERT_NE(glyph_for(font, 'a'), nullptr);
    EXPECT_EQ(glyph_for(font, 'a')->dots[27], 1); // row 2, 0x01 in its first byte: the eighth dot
    EXPECT_EQ(glyph_for(font, 'e'), nullptr);
}

// One row of the refusal table. The readers share a signature, so a single loop can run them all;
// `what` names the case when an expectation fails.
struct refused_file {
    const char *what;
    std::function<bool(std::string_view, bitmap_font &, std::string &)> reader;
    std::string bytes;
    const char *message; // a part of the error
};

// Filler for glyph data whose dots don't matter, zero bytes unless told otherwise. What counts in
// the cases is the length.
std::string repeated(std::size_t count, char c = '\0')
{
    return std::string(count, c);
}

TEST(Readers, RefuseBrokenAndHostileFilesWithTheReason)
{
    // Most cases break one rule and are otherwise well formed, so the message shows which check
    // refused. The memory limit counts decoded dots at a byte each: 1200000 glyphs of 8x8 take 9.6
    // MB in the file but 76.8 MB decoded, over 64 MiB. The size claims near 2^32 would wrap in
    // 32-bit arithmetic, and must be refused before anything of that size is allocated.
    const refused_file cases[] = {
        {"PSF 2 claiming 2^32 glyphs of 2^32 bytes", read_psf, psf2_header(0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 8),
         "glyphs of 8x4294967295 dots in 4294967295 bytes"},
        {"PSF 2 claiming more glyphs than it holds", read_psf, psf2_header(0, 0xFFFFFFFF, 8, 8, 8) + repeated(64),
         "claims 4294967295 glyphs of 8 bytes, more than the file holds"},
        {"PSF 2 whose glyphs the file holds, but not memory", read_psf,
         psf2_header(0, 1200000, 8, 8, 8) + repeated(1200000 * 8),
         "1200000 glyphs of 8x8 dots are more than import holds (64 MiB)"},
        {"PSF 2 whose glyph size does not fit its width", read_psf, psf2_header(0, 1, 9, 8, 8) + repeated(9),
         "glyphs of 8x8 dots in 9 bytes"},
        {"PSF 2 header size past the end", read_psf,
         "\x72\xB5\x4A\x86" + le32(0) + le32(0x7FFFFFFF) + repeated(20), "header size of 2147483647 bytes"},
        {"PSF 2 cut in its header", read_psf, "\x72\xB5\x4A\x86" + le32(0), "header is cut short"},
        {"PSF 2 table cut short", read_psf, psf2_header(1, 2, 8, 8, 8) + repeated(16) + "a\xFF", "inside the entry of glyph 1"},
        {"PSF 2 table with a broken UTF-8", read_psf, psf2_header(1, 1, 8, 8, 8) + repeated(8) + "\xC3\xFF",
         "not UTF-8 in the entry of glyph 0"},
        {"PSF 1 cut in its glyphs", read_psf, "\x36\x04\x01\x10" + repeated(511 * 16), "before its 512 glyphs of 8x16"},
        {"PSF 1 table cut short", read_psf, "\x36\x04\x02\x01" + repeated(256) + "\x41\x00", "inside the entry of glyph 0"},
        {"PSF 1 of rows of nothing", read_psf, std::string("\x36\x04\x00\x00", 4), "0 rows"},
        {"not PSF", read_psf, "PSF", "no PSF 1 or PSF 2 magic"},
        {"FONTX2 double-byte", read_fontx, "FONTX2" + std::string("NAME    \x10\x10\x01", 11), "double-byte FONTX2"},
        {"FONTX2 cut in its glyphs", read_fontx, "FONTX2" + std::string("NAME    \x08\x08\x00", 11) + repeated(100),
         "before its 256 glyphs of 8x8"},
        {"FONTX2 of no width", read_fontx, "FONTX2" + std::string("NAME    \x00\x08\x00", 11), "glyphs of 0x8"},
        {"raw dump too short", read_raw, repeated(255 * 8), "this file has 2040 bytes"},
        {"raw dump past what import holds", read_raw, repeated(1200000 * 8), "1200000 glyphs of 8x8 dots are more than"},
        {"raw dump of a partial glyph", read_raw, repeated(256 * 8 + 3), "this file has 2051 bytes"},
        {".hex with a bad line", read_hex, "0041:00FF\n0042:0G\n", "line 2 is not a .hex glyph"},
        {".hex with an odd count", read_hex, "0041:00F\n", "line 1 is not"},
        {".hex past Unicode", read_hex, "110000:0000000000000000\n", "line 1 is not"},
        {".hex with no glyph", read_hex, "\n\n", "no glyph"},
        {"ANK8H.FNT with a bad byte", read_ank_fnt, "\r\n\t.DATA.B\tH'000,H'0G0\t; :20\r\n", "line 2 is neither"},
        {"ANK8H.FNT with no data line", read_ank_fnt, "\r\n\t\t; row\r\n\x1A", "no .DATA.B line"},
        {"drawn text in no encoding", read_drawn_text, ":41\n\x81\xFF\n",
         "line 2 is neither UTF-8 nor CP932 (its byte 1, 0x81, is a character of neither)"},
        {"drawn text in no encoding after a line in UTF-8", read_drawn_text,
         ":41\n\xEF\xBC\xA0\n" + sjis("＠＠") + "\n#\x81\xFF\n", "line 4 is neither UTF-8 nor CP932 (its byte 2,"},
        {"drawn UTF-16 cut in a character", read_drawn_text, std::string("\xFF\xFE:\0" "4", 5),
         "not UTF-16LE (byte 5 is not part of a character)"},
        {"drawn text without a glyph", read_drawn_text, "hello\n", "no glyph"},
        {"not a FreeType font", read_freetype, "STARTFONT 2.1\nnonsense\n", "not a font file that FreeType reads"},
    };
    for (const refused_file &c : cases) {
        // A new font and error for each case, so that nothing left by one reader can satisfy the
        // check of the next.
        bitmap_font font;
        std::string error;
        EXPECT_FALSE(c.reader(c.bytes, font, error)) << c.what;
        // Looks for a part of the message, which leaves the rest of its wording free to change.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(FontxReader, AnkFontIsReadInCodeOrder)
{
    // After the magic come a name padded to eight characters, the width 6, the height 8 and the
    // type 0, a single-byte font. The length 11 keeps that last zero.
    std::string file = "FONTX2" + std::string("MYFONT  \x06\x08\x00", 11);
    for (int i = 0; i < 256; i++)
        file += msb_glyph(i, 8);
    bitmap_font font;
    std::string error;
    ASSERT_TRUE(read_fontx(file, font, error)) << error;
    EXPECT_FALSE(font.has_unicode_map);
    ASSERT_NE(glyph_for(font, 0xB1), nullptr);
    EXPECT_EQ(glyph_for(font, 0xB1)->width, 6);
    std::vector<std::uint8_t> expected;
    // The glyph is 6 dots wide but a row still fills a byte, so bits 7 to 2 are the dots and the
    // low two are padding.
    for (int r = 0; r < 8; r++)
        for (int x = 7; x > 1; x--)
            expected.push_back(static_cast<std::uint8_t>((0xB1 + r) >> x & 1));
    EXPECT_EQ(glyph_for(font, 0xB1)->dots, expected);
}

TEST(HexReader, NarrowAndWideGlyphs)
{
    bitmap_font font;
    std::string error;
    // The number of digits gives the size: 16 digits are 8 bytes, an 8x8 glyph, and 64 digits are
    // 32 bytes, a 16x16 one. The CR LF and the blank line between them must not disturb the
    // reader.
    ASSERT_TRUE(read_hex("0041:8040201008040201\r\n\nFF71:" + std::string(64, 'F') + "\n", font, error)) << error;
    EXPECT_TRUE(font.has_unicode_map);
    const bitmap_glyph *a = glyph_for(font, 0x41);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 8);
    EXPECT_EQ(a->height, 8);
    // The bytes 80, 40, 20 and so on move one dot right each row, so the set dot of row r is at r
    // * 8 + r.
    for (int r = 0; r < 8; r++)
        EXPECT_EQ(a->dots[static_cast<std::size_t>(r * 8 + r)], 1) << "the diagonal from the top left";
    EXPECT_EQ(glyph_for(font, 0xFF71)->width, 16);
    EXPECT_EQ(glyph_for(font, 0xFF71)->height, 16);
}

// Glyphs of codes nobody looks up are not decoded, yet still checked, and
// their sizes still set the baseline and the strikes the errors name.
TEST(WantedCodes, ReadersDecodeOnlyTheGlyphsLookedUp)
{
    placement_options ascii;
    parse_code_list("41", ascii.codes);
    // Both lists are filled because a font may be keyed by Unicode or by byte code, and which one
    // applies depends on the file read later.
    wanted_codes wanted = codes_looked_up(ascii);
    EXPECT_EQ(wanted.code_points, (std::vector<std::uint32_t>{0x41}));
    EXPECT_EQ(wanted.byte_codes, (std::vector<std::uint32_t>{0x41}));

    bitmap_font font;
    // The wanted codes go into the font before the reader runs, since the reader consults them
    // while it decodes.
    font.wanted = wanted;
    std::string error;
    // Code 0x42 has 32 digits, an 8x16 glyph that nobody asked for. It must leave no glyph and no
    // code behind, yet its height gives the ascent of 16 and its size is listed among the strikes.
    ASSERT_TRUE(read_hex("0041:8040201008040201\n0042:" + std::string(32, '0') + "\n", font, error)) << error;
    EXPECT_EQ(font.glyphs.size(), 1u);
    EXPECT_NE(glyph_for(font, 0x41), nullptr);
    EXPECT_EQ(glyph_for(font, 0x42), nullptr);
    EXPECT_EQ(font.ascent, 16) << "the undecoded 8x16 glyph is the tallest";
    EXPECT_EQ(font.strikes, (std::vector<std::string>{"8x8", "8x16"}));
    // The bad line belongs to the unwanted code 0x42, so skipping a glyph's decoding must not skip
    // the check of its digits.
    bitmap_font broken;
    broken.wanted = wanted;
    EXPECT_FALSE(read_hex("0041:8040201008040201\n0042:0G\n", broken, error));

    placement_options kana;
    parse_code_list("B1", kana.codes);
    // With the full-width form, byte B1 is looked up as U+30A2 instead of the half-width U+FF71.
    kana.kana = kana_form::full_width;
    EXPECT_EQ(codes_looked_up(kana).code_points, (std::vector<std::uint32_t>{0x30A2}));
    // The empty result also shows that parsing replaces the earlier list: had B1 stayed, U+30A2
    // would still be looked up.
    parse_code_list("00-01", kana.codes);
    EXPECT_EQ(codes_looked_up(kana).code_points, (std::vector<std::uint32_t>{})) << "no character to look up";
}

TEST(RawReader, MostSignificantBitIsTheLeftmostDot)
{
    std::string file;
    // 257 glyphs, one more than a byte can number: a dump may go past 256 glyphs as long as it
    // ends on a whole one.
    for (int i = 0; i < 257; i++)
        file += msb_glyph(i, 8);
    bitmap_font font;
    std::string error;
    ASSERT_TRUE(read_raw(file, font, error)) << error;
    EXPECT_EQ(font.glyphs.size(), 257u);
    EXPECT_EQ(glyph_for(font, 0x80)->dots, dots_of(0x80, 8));
}

// ANK8H.FNT as dotasm writes it for one glyph whose rows are 0x01..0x80.
std::string ank_block(const std::string &header, const std::vector<std::string> &rows, const std::string &bytes)
{
    std::string block = "\r\n";
    for (const std::string &row : rows)
        block += "\t\t; " + sjis(row) + "\r\n";
    return block + "\t.DATA.B\t" + bytes + "\t; " + header + "\r\n";
}

// The leftmost cell is bit 0 here, the reverse of the PSF and raw fonts: the dot at the left of
// row 0 is stored as H'001 and the one at the right of row 7 as H'080.
const std::vector<std::string> diagonal_rows = {
    "＠　　　　　　　; 0", "　＠　　　　　　; 1", "　　＠　　　　　; 2", "　　　＠　　　　; 3",
    "　　　　＠　　　; 4", "　　　　　＠　　; 5", "　　　　　　＠　; 6", "　　　　　　　＠; 7"};
const std::string diagonal_bytes = "H'001,H'002,H'004,H'008,H'010,H'020,H'040,H'080";

TEST(AnkFntReader, BytesAreTheGlyphAndADisagreeingDrawingIsWarnedAbout)
{
    std::vector<std::string> rows = diagonal_rows;
    rows[3] = "＠＠＠＠　　　　; 3"; // drawn 0x0F, stored 0x08
    bitmap_font font;
    std::string error;
    // Two blocks with the same bytes, of which just the second has a drawing that differs, so
    // exactly one warning is due. The 0x1A at the end marks the end of the text.
    ASSERT_TRUE(read_ank_fnt(ank_block(":41", diagonal_rows, diagonal_bytes) + ank_block(":42", rows, diagonal_bytes) +
                                 "\x1A",
                             font, error))
        << error;
    EXPECT_TRUE(font.is_code_table);
    ASSERT_EQ(font.codes.size(), 2u);
    EXPECT_EQ(font.codes[1].code, 0x42u);
    for (int r = 0; r < 8; r++)
        EXPECT_EQ(font.glyphs[1].dots[static_cast<std::size_t>(r * 8 + r)], 1);
    ASSERT_EQ(font.warnings.size(), 1u);
    EXPECT_EQ(font.warnings[0].line, 15); // the 4th quoted row of the second block
    EXPECT_EQ(font.warnings[0].message, "row 3 of ':42' is drawn as H'00F but its .DATA.B byte is H'008: the byte is taken");
    EXPECT_EQ(font.warnings[0].name, "drawing-mismatch");
}

TEST(AnkFntReader, HeaderWithoutCodeIsLeftOutWithAWarning)
{
    bitmap_font font;
    std::string error;
    // The header "zero" gives no code, so its glyph is dropped and the file is still accepted. The
    // single digit in ":7" is enough for a code.
    ASSERT_TRUE(read_ank_fnt(ank_block("zero", diagonal_rows, diagonal_bytes) +
                                 ank_block(":7", diagonal_rows, diagonal_bytes),
                             font, error));
    ASSERT_EQ(font.codes.size(), 1u);
    EXPECT_EQ(font.codes[0].code, 7u);
    ASSERT_EQ(font.warnings.size(), 1u);
    EXPECT_EQ(font.warnings[0].name, "no-code");
    // The data line of the first block, which carries the header, is the tenth line.
    EXPECT_EQ(font.warnings[0].line, 10);
}

// The rows of the diagonal glyph of code 0x41 in every spelling that the
// drawn-text reader takes.
TEST(DrawnTextReader, EncodingsLineEndsAndCellStylesGiveTheSameGlyph)
{
    std::string utf8_hash = ":41\n#.......; 0\n.#......\n..#.....\n...#....\n....#...\n.....#..\n......#.\n.......#\n";
    // Rows end at their last dot here, except the first; the cells that are not written must come
    // out clear.
    std::string at_space = ":41\r\n@       \r\n @\r\n  @\r\n   @\r\n    @\r\n     @\r\n      @\r\n       @\r\n";
    std::string full_width = ":41\n";
    for (const std::string &row : diagonal_rows)
        full_width += row + "\n";
    std::string utf16 = "\xFF\xFE", utf16_big_endian;
    // Adding a zero byte after or before each character makes UTF-16 of the text, which works
    // because the text is plain ASCII. The big-endian copy starts without a mark.
    for (char c : utf8_hash) {
        utf16 += {c, '\0'};
        utf16_big_endian += {'\0', c};
    }
    std::string sjis_with_a_utf8_row = sjis(full_width);
    // Swaps row 3 alone back to UTF-8. The replaced length is that of the Shift-JIS row, since a
    // full-width character takes two bytes there and three in UTF-8.
    sjis_with_a_utf8_row.replace(sjis_with_a_utf8_row.find(sjis(diagonal_rows[3])), sjis(diagonal_rows[3]).size(),
                                 diagonal_rows[3]);
    const std::pair<const char *, std::string> spellings[] = {
        {"UTF-8 with '#' and '.'", utf8_hash},
        {"with a byte-order mark", "\xEF\xBB\xBF" + utf8_hash},
        {"'@' and spaces, CR LF, rows cut short", at_space},
        {"full-width UTF-8", full_width},
        {"Shift-JIS as dotasm reads it", sjis(full_width) + "\x1A" "junk after the end"},
        {"UTF-16 with its mark", utf16},
        {"UTF-16 big-endian without a mark", utf16_big_endian},
        {"UTF-16 little-endian without a mark", utf16.substr(2)},
        {"a row in UTF-8 among Shift-JIS rows", sjis_with_a_utf8_row},
        {"blank lines around and inside", "\n\n:41\n\n" + utf8_hash.substr(4) + "\n\n"},
    };
    // Each spelling is read into a new font and must give the same 64 dots, so a change made for
    // one encoding shows at once if it upsets another.
    for (const auto &[what, text] : spellings) {
        bitmap_font font;
        std::string error;
        ASSERT_TRUE(read_drawn_text(text, font, error)) << what << ": " << error;
        ASSERT_EQ(font.glyphs.size(), 1u) << what;
        EXPECT_EQ(font.codes[0].code, 0x41u) << what;
        std::vector<std::uint8_t> expected(64, 0);
        for (int r = 0; r < 8; r++)
            expected[static_cast<std::size_t>(r * 8 + r)] = 1;
        EXPECT_EQ(font.glyphs[0].dots, expected) << what;
        // The message of the first warning is read just when the check fails, and then the list is
        // not empty, so the index is in range.
        EXPECT_TRUE(font.warnings.empty()) << what << ": " << font.warnings[0].message;
    }
}

// Lines are grouped into glyphs as dotasm groups them: a group that dotasm
// drops is dropped with check's warning, a stray line starts a group of its
// own, and a glyph without a code is left out.
TEST(DrawnTextReader, GroupsAsDotasmAndNamesDroppedGroupsAndOtherCells)
{
    // By line: 1 is a stray; 2 is ':41' with its eight rows on 3 to 10; 11 is a stray ninth row;
    // 12 is ':42' with one row; 14 is ':zz' with eight rows but no code; 23 is ':43' with one row
    // before the end. Just ':41' is left as a glyph.
    const std::string text = "stray\n:41\n#O#\n##; 1\n\xE2\x97\x8F\n#\n#\n#\n#\n#\n"
                             "ninth\n:42\n#\n:zz\n#\n#\n#\n#\n#\n#\n#\n#\n:43\n#\n";
    bitmap_font font;
    std::string error;
    ASSERT_TRUE(read_drawn_text(text, font, error)) << error;
    ASSERT_EQ(font.glyphs.size(), 1u);
    EXPECT_EQ(font.codes[0].code, 0x41u);
    EXPECT_EQ(font.glyphs[0].dots[0], 1);
    // The third cell is drawn as '#', but the unknown 'O' before it ends the row.
    EXPECT_EQ(font.glyphs[0].dots[2], 0); // after the 'O' the row is clear
    const std::pair<long, const char *> expected[] = {{2, "dropped-glyph"},  {3, "not-a-cell"},
                                                      {5, "not-a-cell"},     {12, "dropped-glyph"},
                                                      {14, "dropped-glyph"}, {14, "no-code"},
                                                      {23, "dropped-glyph"}};
    // Stops the test when the count differs, since the loop and the messages below index the
    // warnings.
    ASSERT_EQ(font.warnings.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); i++) {
        EXPECT_EQ(font.warnings[i].line, expected[i].first) << i;
        EXPECT_EQ(font.warnings[i].name, expected[i].second) << i;
    }
    EXPECT_EQ(font.warnings[1].message,
              "'O' is neither a dot ('@', '#') nor a clear cell ('.', ' '): it and the rest of the row are clear");
    EXPECT_EQ(font.warnings[2].message.substr(0, 7), "U+25CF ");
    EXPECT_EQ(font.warnings[0].message, "header ':41' comes after 1 line without a header from line 1 (a stray "
                                        "ninth row?): dotasm drops it");
    EXPECT_EQ(font.warnings[4].message,
              "header ':zz' comes after only 1 of the 8 rows of glyph ':42' (line 12): dotasm drops that glyph");
    EXPECT_EQ(font.warnings[6].message, "glyph ':43' has only 1 of its 8 rows before the end of the input: dotasm drops it");
}

TEST(FormatDetection, ByContentNotByName)
{
    // An empty optional means that the content shows no known format. A raw dump has no mark of
    // its own, so it must stay unrecognised and be chosen by name.
    const std::pair<std::string, std::optional<font_format>> cases[] = {
        {std::string("\x36\x04\x02\x08", 4), font_format::psf},
        {psf2_header(0, 1, 8, 8, 8), font_format::psf},
        {"FONTX2name", font_format::fontx},
        {"STARTFONT 2.1\n", font_format::freetype},
        {"\x01" "fcp\x0a", font_format::freetype},
        {std::string("\x00\x01\x00\x00\x00\x10", 6), font_format::freetype},
        {"OTTO", font_format::freetype},
        {"MZ\x90", font_format::freetype},
        {"\r\n\t\t; \x81\x40\r\n", font_format::ank_fnt},
        {"0020:0000000000000000\n", font_format::hex},
        {"\xEF\xBB\xBF:41\n#.......\n", font_format::drawn_text},
        {"\n:41\r\n", font_format::drawn_text},
        {"\xFF\xFE:\0", font_format::drawn_text},
        {std::string("\0\r\0\n\0:\0" "4", 8), font_format::drawn_text}, // UTF-16BE without a mark
        {std::string("\0:\0x", 4), std::nullopt},
        {std::string(2048, '\x18'), std::nullopt}, // a raw dump: only named
        {"", std::nullopt},
    };
    for (const auto &[bytes, format] : cases)
        EXPECT_EQ(detect_format(bytes), format) << bytes;
    EXPECT_EQ(format_named("raw"), font_format::raw);
    EXPECT_EQ(format_named("pcf"), font_format::freetype);
    EXPECT_EQ(format_named("ank"), font_format::ank_fnt);
    // Names are matched with their case, so the upper-case spelling is unknown.
    EXPECT_EQ(format_named("PSF"), std::nullopt);
}

TEST(GzipInput, InflatesWithinItsLimitAndRefusesBombsAndCuts)
{
    std::string plain(300000, 'x');
    std::string compressed = gzip(plain), bytes, error;
    // The limit is inclusive: 300000 bytes pass with a limit of 300000 and are refused with
    // 299999. A run of one character packs very small, the shape of a file that grows far beyond
    // its own size.
    ASSERT_TRUE(inflate_gzip(compressed, plain.size(), bytes, error)) << error;
    EXPECT_EQ(bytes, plain);
    EXPECT_FALSE(inflate_gzip(compressed, plain.size() - 1, bytes, error));
    EXPECT_NE(error.find("inflates to more than"), std::string::npos) << error;
    EXPECT_FALSE(inflate_gzip(compressed.substr(0, compressed.size() / 2), plain.size(), bytes, error));
    EXPECT_NE(error.find("broken gzip data"), std::string::npos) << error;
}

// Text of some megabytes that deflate makes into many blocks, most of
// which end within a byte.
std::string varied_text(std::size_t size)
{
    const char *words[] = {"glyph ", "row ", "dot\n", "font ", "cell ", "0x41 ", "strike ", "pixel "};
    std::string text;
    // A fixed start value gives the same text on each run, so a failure can be repeated. The
    // unsigned product wraps by definition, and the choices use the higher bits because the low
    // bits of such a generator repeat quickly.
    for (std::uint32_t state = 1; text.size() < size;) {
        state = state * 1103515245u + 12345u;
        text += words[state >> 16 & 7];
        text += static_cast<char>('a' + (state >> 20) % 26);
    }
    // The last round can overshoot by up to seven characters, as the longest word and its letter
    // add eight.
    text.resize(size);
    return text;
}

std::string read_at(gzip_reader &reader, std::size_t offset, std::size_t count)
{
    std::string bytes(count, '\0');
    // Shrinks the buffer to the number of bytes read, so a read that meets the end compares as a
    // shorter string and not as one padded with zeros.
    bytes.resize(read_gzip_at(reader, offset, reinterpret_cast<unsigned char *>(bytes.data()), count));
    return bytes;
}

TEST(GzipAccess, ReadsAtAnyOffsetWhatTheDataInflatesTo)
{
    std::string plain = varied_text(3 << 20), error;
    // The leading colons are needed because the variable being declared already hides the function
    // of the same name in its own initialiser.
    indexed_gzip gzip{::gzip(plain), 0, {}};
    ASSERT_TRUE(index_gzip(gzip, plain.size(), error)) << error;
    EXPECT_EQ(gzip.inflated_size, plain.size());
    // Secures points[3] below. The next check makes sure that some point lies inside a byte, the
    // case where inflation has to resume with leftover bits; without it the reads could pass and
    // never try that.
    ASSERT_GT(gzip.points.size(), 4u);
    ASSERT_TRUE(std::any_of(gzip.points.begin(), gzip.points.end(), [](const auto &point) { return point.bits > 0; }));
    gzip_reader reader;
    ASSERT_TRUE(open_gzip_reader(reader, gzip));
    std::size_t point = gzip.points[3].inflated_at;
    // The order matters, because one reader serves them all and each read starts from the state
    // that the one before left.
    const std::pair<std::size_t, std::size_t> reads[] = {
        {0, 10},           {plain.size() - 5, 5}, {1000000, 70000}, {10, 100}, // backwards, to the first point
        {point - 3, 6},    {point, 1},           {point - 1, 1},   // across a point, and back just before it
        {2500000, 40000},  {2400000, 10},                         // forwards past points, then back
        {plain.size() - 3, 10}, {plain.size(), 1}, {plain.size() + 100, 1}, // cut at the end; past it nothing
    };
    for (auto [offset, count] : reads)
        EXPECT_EQ(read_at(reader, offset, count), plain.substr(std::min(offset, plain.size()), count))
            << offset << " " << count;
    // 300 scattered reads of 1 to 20000 bytes with offsets inside the data, forwards and
    // backwards, repeatable because the start value is fixed.
    for (std::uint32_t state = 7, i = 0; i < 300; i++) {
        state = state * 1103515245u + 12345u;
        std::size_t offset = state % plain.size(), count = 1 + (state >> 8) % 20000;
        ASSERT_EQ(read_at(reader, offset, count), plain.substr(offset, count)) << offset << " " << count;
    }
    close_gzip_reader(reader);
}

// The pass that keeps access points refuses, with inflation's reasons.
TEST(GzipAccess, IndexingRefusesWhatInflatingRefusesForTheSameReason)
{
    std::string plain = varied_text(600000), compressed = gzip(plain);
    // A copy with one byte altered; the XOR with a value other than zero guarantees that the byte
    // really changes.
    auto changed = [&](std::size_t at) {
        std::string bytes = compressed;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
        return bytes;
    };
    // A gzip file ends with four bytes of CRC and four of length, so size - 6 falls in the CRC and
    // size - 3 in the length. Byte 2 of the header is the compression method. The limit is 599999
    // bytes, which the message rounds down to 0 MiB.
    const struct {
        const char *what;
        std::string bytes;
        std::size_t limit;
        const char *error; // empty for data that inflates
    } cases[] = {
        {"whole", compressed, plain.size(), ""},
        {"past the limit", compressed, plain.size() - 1, "its gzip data inflates to more than 0 MiB"},
        {"cut short", compressed.substr(0, compressed.size() / 2), plain.size(), "broken gzip data"},
        {"cut in its trailer", compressed.substr(0, compressed.size() - 2), plain.size(), "broken gzip data"},
        {"a wrong CRC", changed(compressed.size() - 6), plain.size(), "broken gzip data: incorrect data check"},
        {"a wrong length", changed(compressed.size() - 3), plain.size(), "broken gzip data: incorrect length check"},
        {"a broken header", changed(2), plain.size(), "broken gzip data: unknown compression method"},
    };
    for (const auto &c : cases) {
        std::string bytes, error, index_error;
        // Both passes get the same bytes and limit, and must agree on the outcome and on the whole
        // message, not just a part of it. On success both errors stay empty.
        bool inflated = inflate_gzip(c.bytes, c.limit, bytes, error);
        indexed_gzip gzip{c.bytes, 0, {}};
        EXPECT_EQ(index_gzip(gzip, c.limit, index_error), inflated) << c.what;
        EXPECT_EQ(inflated, *c.error == '\0') << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(index_error, c.error) << c.what;
    }
}

} // namespace
