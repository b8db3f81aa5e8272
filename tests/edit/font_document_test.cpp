// SPDX-License-Identifier: MIT
// The editor's changes to a drawn source: each case a font, one edit, and
// the whole file expected after it, byte for byte.
#include "edit/font_document.h"

#include "font_text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Checks the font editor at the level of bytes: a case loads a source text into a document,
// applies one edit and compares the bytes the document then holds with a text put together
// separately. The helpers build both texts from the sample's glyphs, so that an expectation
// differs from its input only where the edit should show. Other tests cover refused edits, the
// rows and line numbers kept beside the bytes, and the blank font.
const std::string blank_row = cells("........");

// ':41' and ':43' as the sample lays glyphs out, a blank line between.
const std::string a = glyph_of_code(0x41), c = glyph_of_code(0x43);
const std::string two_glyphs = a + "\r\n" + c + "\x1A";

std::string lf_only(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// The rows of a blank glyph in the sample's layout.
std::string blank_glyph(std::string_view header)
{
    std::string text = std::string(header) + "\r\n";
    for (int row = 0; row < 8; row++)
        text += blank_row + "; " + std::to_string(row) + "\r\n";
    return text;
}

// `text` with line `line` (from 1) holding `content` before its line end.
std::string with_line(std::string text, int line, std::string_view content)
{
    std::size_t at = 0;
    for (int n = 1; n < line; n++)
        at = text.find('\n', at) + 1;
    // Stopping at either CR or LF leaves both kinds of line end in place; on a last line without
    // one, min turns npos into the text's size.
    std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    return text.replace(at, end - at, content);
}

// Row `row` of the glyph whose header is on line `header`.
std::string with_row(const std::string &text, int header, int row, std::string_view pattern)
{
    return with_line(text, header + 1 + row, cells(pattern) + "; " + std::to_string(row));
}

glyph_rows rows_of(const font_document &document, std::size_t glyph)
{
    return document.glyphs.at(glyph).rows;
}

glyph_rows with_dot(glyph_rows rows, int row, int col)
{
    // Bit 0 is the leftmost cell. XOR flips it, so a dot already there is cleared: column 0 turns
    // ".#..##.." (0x32) into "##..##.." (0x33), and a second call undoes it.
    rows[static_cast<std::size_t>(row)] ^= static_cast<std::uint8_t>(1 << col);
    return rows;
}

struct edit_case {
    const char *name;
    std::string before;
    // Has to return true for the case to pass.
    std::function<bool(font_document &)> edit;
    std::string after;
};

std::vector<edit_case> edit_cases()
{
    // Holds a second Ctrl-Z, so a search for the end from the back would put the new glyph in the
    // wrong place.
    std::string trailing = two_glyphs + "garbage after\r\n\x1A";
    std::string remarked = ":41 ; the letter A\r\n" + a.substr(a.find('\n') + 1);
    return {
        {"ToggleRewritesTheRowsCells", two_glyphs,
         [](font_document &d) { return set_glyph_rows(d, 0, with_dot(rows_of(d, 0), 2, 0)); },
         with_row(two_glyphs, 1, 2, "##..##..")},
        {"ToggleTwiceLeavesTheFileAsItWas", two_glyphs,
         [](font_document &d) {
             // The next line reads the rows again, so it flips the dot back from the edited state
             // and not from a stale copy.
             set_glyph_rows(d, 1, with_dot(rows_of(d, 1), 5, 7));
             return set_glyph_rows(d, 1, with_dot(rows_of(d, 1), 5, 7));
         },
         two_glyphs},
        {"LfFileKeepsItsLineEnds", lf_only(two_glyphs),
         [](font_document &d) { return set_glyph_rows(d, 0, with_dot(rows_of(d, 0), 2, 0)); },
         lf_only(with_row(two_glyphs, 1, 2, "##..##.."))},
        {"AddedGlyphGoesBeforeTheCtrlZAndWhatFollowsStays", trailing,
         [](font_document &d) {
             std::size_t added = 0;
             return add_blank_glyph(d, 0x50, added) && added == 2;
         },
         a + "\r\n" + c + "\r\n" + blank_glyph(":50") + "\x1A" + "garbage after\r\n\x1A"},
        {"AddedGlyphGoesBeforeTheFirstHigherCode", two_glyphs,
         [](font_document &d) {
             // Code 42 sorts between 41 and 43, hence index 1. The blank line follows the new
             // glyph here; an appended glyph has it in front.
             std::size_t added = 0;
             return add_blank_glyph(d, 0x42, added) && added == 1;
         },
         a + "\r\n" + blank_glyph(":42") + "\r\n" + c + "\x1A"},
        {"AddedGlyphInAnLfFileHasLfLineEnds", lf_only(two_glyphs),
         [](font_document &d) {
             std::size_t added = 0;
             return add_blank_glyph(d, 0x7E, added);
         },
         lf_only(a + "\r\n" + c + "\r\n" + blank_glyph(":7E") + "\x1A")},
        {"AddedGlyphAfterALastLineWithoutLineEnd", a.substr(0, a.size() - 2),
         [](font_document &d) {
             // The source lacks its final CR LF, so two line ends are needed: one to finish row 7,
             // one for the blank line.
             std::size_t added = 0;
             return add_blank_glyph(d, 0x42, added);
         },
         a + "\r\n" + blank_glyph(":42")},
        {"AddedGlyphStartsAnEmptyFile", "",
         [](font_document &d) {
             std::size_t added = 0;
             return add_blank_glyph(d, 0x20, added);
         },
         blank_glyph(":20")},
        {"DeletedGlyphTakesItsBlankLineAlong", a + "\r\n" + c + "\r\n" + a + "\x1A",
         [](font_document &d) { return delete_glyph(d, 1); }, a + "\r\n" + a + "\x1A"},
        {"DeletedLastGlyphTakesTheBlankLineBefore", two_glyphs, [](font_document &d) { return delete_glyph(d, 1); },
         a + "\x1A"},
        {"NewCodeRewritesTheHeaderAlone", remarked, [](font_document &d) { return set_glyph_code(d, 0, 0x5A); },
         ":5A ; the letter A\r\n" + a.substr(a.find('\n') + 1)},
        {"CodeOnALineInTheHeadersPlaceMakesItAHeader", "no header\r\n" + a.substr(a.find('\n') + 1),
         [](font_document &d) { return set_glyph_code(d, 0, 0x41); }, a},
        {"ShortRowIsRewrittenWhole", with_line(a, 5, cells("##")),
         [](font_document &d) {
             glyph_rows rows = rows_of(d, 0);
             rows[3] = 0x01;
             return set_glyph_rows(d, 0, rows);
         },
         with_line(a, 5, cells("#......."))},
        {"RowWithACrAmongItsCellsIsRewrittenAsRead", with_line(a, 6, cells(".##..#..").insert(12, "\r") + "; 4"),
         [](font_document &d) { return set_glyph_rows(d, 0, with_dot(rows_of(d, 0), 4, 0)); },
         with_row(a, 1, 4, "###..#..")},
    };
}

TEST(FontDocument, EditChangesOnlyWhatItMust)
{
    for (const edit_case &test : edit_cases()) {
        SCOPED_TRACE(test.name);
        font_document document;
        document_load(document, test.before);
        EXPECT_TRUE(test.edit(document));
        EXPECT_EQ(document.bytes, test.after);
    }
}

TEST(FontDocument, EditOutOfRangeChangesNothing)
{
    font_document document;
    document_load(document, two_glyphs);
    std::size_t added = 0;
    // Valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_FALSE(set_glyph_rows(document, 2, {}));
    EXPECT_FALSE(delete_glyph(document, 2));
    EXPECT_FALSE(set_glyph_code(document, 0, 0x100));
    EXPECT_FALSE(set_glyph_code(document, 0, -1));
    EXPECT_FALSE(add_blank_glyph(document, 0x100, added));
    EXPECT_EQ(document.bytes, two_glyphs);
}

TEST(FontDocument, RowsAreWhatDotasmReads)
{
    font_document document;
    document_load(document, two_glyphs);
    ASSERT_EQ(document.glyphs.size(), 2u);
    // Opposite corners, bit 0 of row 0 and bit 7 of row 7, would show a mirrored or reversed
    // order.
    glyph_rows drawn = with_dot(with_dot(rows_of(document, 0), 0, 0), 7, 7);
    set_glyph_rows(document, 0, drawn);
    EXPECT_EQ(rows_of(document, 0), drawn);
    EXPECT_EQ(document.glyphs[0].code, 0x41);
    EXPECT_EQ(document.glyphs[1].line[0], 11);
}

// The new font is the sample's layout: the sample with every dot cleared.
TEST(FontDocument, BlankAnkFontIsTheSampleCleared)
{
    std::string sample = read_file(DOTASM_SOURCE_DIR "/examples/ascii_kana8x8.txt");
    // Both kinds of cell start with 0x81, so changing the second byte clears a dot and keeps the
    // length.
    for (std::size_t at = 0; (at = sample.find("\x81\x97", at)) != std::string::npos; at += 2)
        sample[at + 1] = '\x40';
    EXPECT_EQ(blank_ank_font(), sample);
}

} // namespace
