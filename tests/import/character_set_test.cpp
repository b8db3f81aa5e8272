// SPDX-License-Identifier: MIT
// Fonts without a Unicode map are read by their byte codes: which of them
// say enough of their character set for their glyphs past 0x7F to be taken
// as JIS X 0201's katakana, and what the warning says of the others.
#include "import/glyph_placement.h"
#include "import_test_support.h"

#include <gtest/gtest.h>

namespace {

// A BDF of two glyphs, 'A' at ENCODING 65 and one at 177 (0xB1, 'ｱ' in
// JIS X 0201, '±' in ISO 8859-1), with the FONT line and the character set
// properties given; each glyph is one dot.
std::string two_glyph_bdf(const std::string &font_name, const std::string &registry, const std::string &encoding)
{
    std::string properties;
    int count = 2;
    if (!registry.empty())
        properties += "CHARSET_REGISTRY \"" + registry + "\"\n", count++;
    if (!encoding.empty())
        properties += "CHARSET_ENCODING \"" + encoding + "\"\n", count++;
    auto glyph = [](const char *name, int code, const char *row) {
        return std::string("STARTCHAR ") + name + "\nENCODING " + std::to_string(code) +
               "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n" + row + "\n00\n00\n00\n00\n00\n00\n00\nENDCHAR\n";
    };
    return "STARTFONT 2.1\nFONT " + font_name + "\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES " +
           std::to_string(count) + "\n" + properties + "FONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 2\n" +
           glyph("A", 65, "80") + glyph("kana", 177, "01") + "ENDFONT\n";
}

struct character_set_case {
    const char *what;
    std::string font_name, registry, encoding;
    const char *why; // the reason that the warning gives; null where 0xB1 is taken
};

TEST(CharacterSet, BdfIsJisX0201ByItsRegistryOrItsXlfdNameInEitherCase)
{
    const std::string xlfd = "-misc-fixed-medium-r-normal--8-80-75-75-c-80-";
    const character_set_case cases[] = {
        {"registry JISX0201.1976", "fixed", "JISX0201.1976", "0", nullptr},
        {"registry in lower case", "fixed", "jisx0201.1976", "0", nullptr},
        {"XLFD name alone, properties ISO 8859-1", xlfd + "jisx0201.1976-0", "ISO8859", "1", nullptr},
        {"XLFD name alone, no properties", xlfd + "JISX0201.1976-0", "", "", nullptr},
        {"ISO 8859-1, a Unicode map", xlfd + "iso8859-1", "ISO8859", "1", ""},
        {"KOI8-R", xlfd + "koi8-r", "KOI8", "R", "the font's character set is KOI8-R, not JIS X 0201"},
        {"JIS X 0201 in the family, not the registry", "-misc-jisx0201-medium-r-normal--8-80-75-75-c-80-iso8859-2",
         "ISO8859", "2", "the font's character set is ISO8859-2, not JIS X 0201"},
        {"no character set at all", "fixed", "", "", "the font has no Unicode table and no character set known to "
                                                     "be JIS X 0201"},
        {"a name that is only dashes", "--", "", "", "the font has no Unicode table and no character set known to "
                                                     "be JIS X 0201"},
    };
    const std::string a = sjis(":41\r\n＠　　　　　　　; 0\r\n");
    const std::string kana = sjis(":B1\r\n　　　　　　　＠; 0\r\n");
    for (const character_set_case &c : cases) {
        scratch_dir dir;
        write_file(dir.in_work("font.bdf"), two_glyph_bdf(c.font_name, c.registry, c.encoding));
        program_run run = run_dotfont(dir, {"--codes=41,B1", "font.bdf"});
        EXPECT_TRUE(run.output.starts_with(a)) << c.what;
        EXPECT_EQ(run.output.find(kana) != std::string::npos, c.why == nullptr) << c.what;
        std::string warning = "font.bdf: warning: no glyph for 0xB1: written blank";
        if (c.why && *c.why)
            warning += std::string("; ") + c.why + ", so its glyphs past 0x7F are not taken";
        EXPECT_EQ(run.errors, c.why ? warning + " [-Wmissing-glyph]\n" : "") << c.what;
        EXPECT_EQ(run.status, c.why ? 1 : 0) << c.what;
    }
}

// From several sources, the katakana come from the one that is JIS X 0201,
// and the note of the other says why it gave none.
TEST(CharacterSet, SeveralSourcesTakeKatakanaFromTheJisFontAndSayWhyTheOtherGaveNone)
{
    const std::string xlfd = "-misc-fixed-medium-r-normal--8-80-75-75-c-80-";
    scratch_dir dir;
    write_file(dir.in_work("koi8.bdf"), two_glyph_bdf(xlfd + "koi8-r", "KOI8", "R"));
    write_file(dir.in_work("jis.bdf"), two_glyph_bdf(xlfd + "jisx0201.1976-0", "ISO8859", "1"));
    program_run run = run_dotfont(dir, {"--codes=41,B1", "koi8.bdf", "jis.bdf"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.output.starts_with(sjis(":41\r\n＠　　　　　　　; 0\r\n")));
    EXPECT_NE(run.output.find(sjis(":B1\r\n　　　　　　　＠; 0\r\n")), std::string::npos);
    EXPECT_EQ(run.errors, "koi8.bdf: note: gave 0x41; the font's character set is KOI8-R, not JIS X 0201, so its "
                          "glyphs past 0x7F are not taken\n"
                          "jis.bdf: note: gave 0xB1\n");
}

bitmap_font byte_code_font(bool upper_half_is_jis, std::string character_set)
{
    bitmap_font font;
    font.ascent = 8;
    font.upper_half_is_jis = upper_half_is_jis;
    font.character_set = std::move(character_set);
    for (std::uint32_t code : {0x41u, 0x80u, 0xB1u}) {
        font.codes.push_back({code, static_cast<std::uint32_t>(font.glyphs.size())});
        font.glyphs.push_back({1, 1, 0, 8, {1}});
    }
    return font;
}

// Below 0x80 every font of byte codes is read; past it only one known to be
// JIS X 0201's, and only a code missed for that reason gives the reason.
TEST(CharacterSet, OnlyJisX0201FontsGiveGlyphsPast0x7FByByteCode)
{
    placement_options options;
    options.codes = {0x41, 0x42, 0x80, 0xB1};
    placed_font placed;
    std::string error;
    ASSERT_TRUE(place_glyphs(byte_code_font(true, ""), options, placed, error)) << error;
    EXPECT_EQ(placed.missing, (std::vector<int>{0x42}));
    EXPECT_EQ(placed.why_missing, "");

    placed = {};
    ASSERT_TRUE(place_glyphs(byte_code_font(false, "CP437"), options, placed, error)) << error;
    EXPECT_EQ(placed.missing, (std::vector<int>{0x42, 0x80, 0xB1}));
    EXPECT_EQ(placed.glyphs[0].rows[0], 0x01); // 'A' is there
    EXPECT_EQ(placed.why_missing, "the font's character set is CP437, not JIS X 0201, so its glyphs past 0x7F are "
                                  "not taken");

    options.codes = {0x41, 0x42};
    placed = {};
    ASSERT_TRUE(place_glyphs(byte_code_font(false, ""), options, placed, error)) << error;
    EXPECT_EQ(placed.why_missing, ""); // 0x42 is missing from the font itself
}

} // namespace
