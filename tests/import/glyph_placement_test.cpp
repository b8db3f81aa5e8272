// SPDX-License-Identifier: MIT
// Choosing and placing glyphs: which code takes which glyph, where its dots
// land in the 8x8 cell, and the glyphs that do not fit.
#include "import/glyph_placement.h"

#include <gtest/gtest.h>

namespace {

// A glyph drawn as rows of '#' and '.', each row a string.
bitmap_glyph drawn(const std::vector<std::string> &rows, int left, int top)
{
    bitmap_glyph glyph;
    glyph.height = static_cast<int>(rows.size());
    // The first row sets the width, so the rows of one drawing must be equally long: the dots are
    // stored row after row with nothing between them. No rows give a glyph of 0x0.
    glyph.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    glyph.left = left;
    glyph.top = top;
    for (const std::string &row : rows)
        for (char c : row)
            glyph.dots.push_back(c == '#');
    return glyph;
}

// A font whose glyph i belongs to the i-th pair. A code given twice keeps both entries, in the
// order given, which the code table test relies on.
bitmap_font unicode_font(std::vector<std::pair<std::uint32_t, bitmap_glyph>> glyphs, int ascent)
{
    bitmap_font font;
    font.has_unicode_map = true;
    font.ascent = ascent;
    font.strikes = {"5x7"};
    for (auto &[code, glyph] : glyphs) {
        // The index is taken before the glyph is pushed, so it is the slot that the glyph is about
        // to fill.
        font.codes.push_back({code, static_cast<std::uint32_t>(font.glyphs.size())});
        font.glyphs.push_back(glyph);
    }
    return font;
}

TEST(GlyphPlacement, BaselineAndLeftEdgePlaceTheDotsAndOffsetMovesThem)
{
    // A 2x3 glyph one column from the left edge, its top 2 rows above the
    // baseline of a font of ascent 6: rows 4 to 6 of the cell.
    bitmap_font font = unicode_font({{'g', drawn({"##", ".#", "#."}, 1, 2)}}, 6);
    placement_options options;
    options.codes = {'g'};
    placed_font placed;
    std::string error;
    ASSERT_TRUE(place_glyphs(font, options, placed, error)) << error;
    ASSERT_EQ(placed.glyphs.size(), 1u);
    EXPECT_EQ(placed.glyphs[0].code, 'g');
    // Bit 0 is the leftmost column. The first row lands at ascent 6 - top 2 = 4, and left 1 turns
    // "##" into bits 1 and 2, 0x06; ".#" is then bit 2 and "#." bit 1.
    EXPECT_EQ(placed.glyphs[0].rows, (std::array<std::uint8_t, 8>{0, 0, 0, 0, 0x06, 0x04, 0x02, 0}));

    options.offset_x = 2;
    options.offset_y = -4;
    placed = {};
    ASSERT_TRUE(place_glyphs(font, options, placed, error)) << error;
    // A positive x moves right and a negative y moves up: 0x06 shifted by two columns is 0x18, and
    // row 4 becomes row 0.
    EXPECT_EQ(placed.glyphs[0].rows, (std::array<std::uint8_t, 8>{0x18, 0x10, 0x08, 0, 0, 0, 0, 0}));
}

TEST(GlyphPlacement, GlyphsThatDoNotFitAreRefusedUnlessCropped)
{
    struct fit_case {
        const char *what;
        bitmap_glyph glyph;
        int offset_y;
        const char *message;
        std::array<std::uint8_t, 8> cropped;
    };
    // With ascent 6, a top of 6 starts at row 0. The descender's top of 0 starts at row 6, and its
    // offset of 1 moves the two dots to rows 7 and 8: row 8 is the one reported, row 7 the one
    // that cropping keeps. Cropping "##" at column -1 leaves its second dot, at column 0.
    const fit_case cases[] = {
        {"nine dots wide", drawn({"#########"}, 0, 6), 0,
         "the glyph of 0x41 (U+0041) is 9x1 dots, larger than the 8x8 cell (the file has 5x7)",
         {0xFF, 0, 0, 0, 0, 0, 0, 0}},
        {"nine rows high", drawn({"#", "#", "#", "#", "#", "#", "#", "#", "#"}, 0, 6), 0,
         "is 1x9 dots, larger than the 8x8 cell", {1, 1, 1, 1, 1, 1, 1, 1}},
        {"a descender below the cell", drawn({"#", "#"}, 0, 0), 1, "has a dot outside the 8x8 cell, at column 0 row 8",
         {0, 0, 0, 0, 0, 0, 0, 1}},
        {"left of the cell", drawn({"##"}, -1, 6), 0, "at column -1 row 0", {1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const fit_case &c : cases) {
        bitmap_font font = unicode_font({{'A', c.glyph}}, 6);
        placement_options options;
        options.codes = {'A'};
        options.offset_y = c.offset_y;
        placed_font placed;
        std::string error;
        EXPECT_FALSE(place_glyphs(font, options, placed, error)) << c.what;
        // The messages are matched as parts of the error, so a case names only the words that
        // matter to it.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        options.crop = true;
        placed = {};
        ASSERT_TRUE(place_glyphs(font, options, placed, error)) << c.what;
        EXPECT_EQ(placed.glyphs[0].rows, c.cropped) << c.what;
    }
}

TEST(GlyphPlacement, KatakanaComeFromHalfOrFullWidthForms)
{
    // Each glyph has its one dot in a column of its own, so the first row's byte tells which glyph
    // was taken: 0x01 for U+FF71, then 0x02, 0x04, 0x08 and 0x10.
    bitmap_font font = unicode_font({{0xFF71, drawn({"#"}, 0, 6)},   // 'ｱ'
                                     {0x30A2, drawn({".#"}, 0, 6)},  // 'ア'
                                     {0x309B, drawn({"..#"}, 0, 6)}, // '゛'
                                     {0x3002, drawn({"...#"}, 0, 6)}, // '。'
                                     {0x30FC, drawn({"....#"}, 0, 6)}}, 6); // 'ー'
    placement_options options;
    options.codes = {0xB1, 0xDE, 0xA1, 0xB0};
    placed_font half, full;
    std::string error;
    ASSERT_TRUE(place_glyphs(font, options, half, error));
    EXPECT_EQ(half.glyphs[0].rows[0], 0x01);
    // The half-width form is the default, and U+FF71 is the only one here. The full-width glyphs
    // do not stand in for the others, which are listed in the order asked for.
    EXPECT_EQ(half.missing, (std::vector<int>{0xDE, 0xA1, 0xB0}));
    options.kana = kana_form::full_width;
    ASSERT_TRUE(place_glyphs(font, options, full, error));
    EXPECT_TRUE(full.missing.empty());
    std::vector<std::uint8_t> first_rows;
    for (const drawn_glyph &glyph : full.glyphs)
        first_rows.push_back(glyph.rows[0]);
    EXPECT_EQ(first_rows, (std::vector<std::uint8_t>{0x02, 0x04, 0x08, 0x10}));
}

TEST(GlyphPlacement, MissingCodesAreBlankOrSkippedAndListed)
{
    bitmap_font font = unicode_font({{'A', drawn({"#"}, 0, 6)}}, 6);
    placement_options options;
    placed_font placed;
    std::string error;
    ASSERT_TRUE(place_glyphs(font, options, placed, error)); // the ANK set
    // 0x20-0x7E is 95 codes and 0xA1-0xDF is 63, together 158. The second range follows the first
    // directly, so 0xDF is at index 157.
    ASSERT_EQ(placed.glyphs.size(), 158u);
    EXPECT_EQ(placed.glyphs[0x41 - 0x20].code, 0x41);
    EXPECT_EQ(placed.glyphs[0x41 - 0x20].rows[0], 1);
    EXPECT_EQ(placed.glyphs[157].code, 0xDF);
    EXPECT_EQ(placed.glyphs[157].rows, (std::array<std::uint8_t, 8>{}));
    EXPECT_EQ(code_ranges(placed.missing), "0x20-0x40, 0x42-0x7E, 0xA1-0xDF");
    options.skip_missing = true;
    placed = {};
    ASSERT_TRUE(place_glyphs(font, options, placed, error));
    ASSERT_EQ(placed.glyphs.size(), 1u);
    // Skipping leaves out the blank glyphs but not the report: all codes but 'A' are still listed.
    EXPECT_EQ(placed.missing.size(), 157u);
}

TEST(GlyphPlacement, FontWithoutUnicodeMapIsReadByByteCodes)
{
    bitmap_font font = unicode_font({{0xB1, drawn({"#"}, 0, 6)}, {0x41, drawn({".#"}, 0, 6)}}, 6);
    font.has_unicode_map = false;
    // The codes are now bytes of the font's own character set; this flag says that those of the
    // upper half are JIS katakana, so 0xB1 can be looked up as it stands.
    font.upper_half_is_jis = true;
    placement_options options;
    options.codes = {0xB1, 0x41};
    options.kana = kana_form::full_width; // no meaning without a map
    placed_font placed;
    std::string error;
    ASSERT_TRUE(place_glyphs(font, options, placed, error));
    EXPECT_TRUE(placed.missing.empty());
    EXPECT_EQ(placed.glyphs[0].rows[0], 0x01);
    EXPECT_EQ(placed.glyphs[1].rows[0], 0x02);
}

TEST(GlyphPlacement, CodeTableKeepsItsGlyphsAndOrderUnlessCodesAreChosen)
{
    // The two glyphs of 0x42 differ in their column, 0x01 against 0x04, which shows below which of
    // them a chosen code takes.
    bitmap_font font = unicode_font({{0x42, drawn({"#"}, 0, 8)}, {0x41, drawn({".#"}, 0, 8)},
                                     {0x42, drawn({"..#"}, 0, 8)}, {0x1F0, drawn({"#"}, 0, 8)}}, 8);
    font.has_unicode_map = false;
    font.is_code_table = true;
    placement_options options;
    placed_font placed;
    std::string error;
    ASSERT_TRUE(place_glyphs(font, options, placed, error));
    std::vector<int> codes;
    for (const drawn_glyph &glyph : placed.glyphs)
        codes.push_back(glyph.code);
    EXPECT_EQ(codes, (std::vector<int>{0x42, 0x41, 0x42})); // a code past 0xFF has no header
    options.codes = {0x41, 0x42, 0x43};
    placed = {};
    ASSERT_TRUE(place_glyphs(font, options, placed, error));
    EXPECT_EQ(placed.glyphs[1].rows[0], 0x01); // the first glyph of a code
    EXPECT_EQ(placed.missing, (std::vector<int>{0x43}));
}

TEST(CodeList, RangesAndSingleCodes)
{
    std::vector<int> codes;
    ASSERT_TRUE(parse_code_list("20-22,a1,FF", codes));
    EXPECT_EQ(codes, (std::vector<int>{0x20, 0x21, 0x22, 0xA1, 0xFF}));
    // Refused are empty parts, open or reversed ranges, values past FF, and the sign, space and 0x
    // prefix that strtol would accept.
    for (const char *bad : {"", "20-", "-20", "7E-20", "100", "20,,21", "2G", "20-21-22", "00--0", "+20", " 20", "0x20"})
        EXPECT_FALSE(parse_code_list(bad, codes)) << bad;
    EXPECT_EQ(code_ranges({0x20, 0x21, 0x22, 0x30, 0xA1, 0xA2}), "0x20-0x22, 0x30, 0xA1-0xA2");
}

} // namespace
