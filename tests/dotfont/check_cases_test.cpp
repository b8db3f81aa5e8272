// SPDX-License-Identifier: MIT
// dotfont check, case by case: each font source gives exactly the
// diagnostics listed, at their line and column, and nothing else.
#include "check/font_checks.h"
#include "font_text.h"
#include "text/shift_jis.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// A diagnostic reduced to what a case pins down: its place and the name of its kind, not its
// message. The defaulted comparison lets whole vectors be compared, so number and order count too.
// The name is a view and does not keep its text alive; the cases give it string literals.
struct expected {
    long line;
    std::size_t column;
    std::string_view name;
    bool operator==(const expected &) const = default;
};

// GoogleTest prints the values of a failed comparison with this, as in "3:21 -Winvalid-sjis".
std::ostream &operator<<(std::ostream &out, const expected &e)
{
    return out << e.line << ":" << e.column << " -W" << e.name;
}

struct check_case {
    const char *what;
    std::string font;
    std::vector<expected> diagnostics;
};

// These two strings are used by the helpers and the table below. Objects at namespace scope are
// initialised in the order they are defined in a file, so both must stay above `cases`.
const std::string clear = cells("........");
const std::string zero = glyph_of_code(0x30);

// The zero glyph's lines from its header up to, not with, row `row`.
std::string zero_until_row(std::size_t row)
{
    // Starts past the header's line end, then passes one more line end for each row, so row 3
    // gives the header and rows 0 to 2. `row` may be 8 at most: past the last line end find gives
    // npos, and adding 2 to that wraps round to 1.
    std::size_t at = zero.find("\r\n") + 2;
    for (std::size_t i = 0; i < row; i++)
        at = zero.find("\r\n", at) + 2;
    return zero.substr(0, at);
}

// A glyph ':41' whose row `row` (0 to 7) is the line `text`, remark
// included.
std::string glyph_with_row(std::size_t row, std::string_view text)
{
    std::string font = ":41\r\n";
    for (std::size_t i = 0; i < 8; i++)
        font += (i == row ? std::string(text) : cells(".#.#.#.#") + "; " + std::to_string(i)) + "\r\n";
    return font;
}

// The zero glyph with `from` in its text replaced by `to`.
std::string zero_with(std::string_view from, std::string_view to)
{
    // Only the first occurrence is replaced. `from` must occur in the glyph, since replace throws
    // std::out_of_range when it is given npos.
    std::string font = zero;
    return font.replace(font.find(from), from.size(), to);
}

const check_case cases[] = {
    // What dotasm reads as intended.
    {"the help screen's zero", zero, {}},
    {"LF line ends",
     ":30\n" + cells("..###...") + "; 0\n" + cells("..###...") + "; 1\n" + clear + "\n" + clear + "\n" + clear + "\n" +
         clear + "\n" + clear + "\n" + clear + "\n",
     {}},
    {"blank lines before, between rows and after",
     "\r\n\r\n" + zero_until_row(3) + "\r\n\r\n" + zero.substr(zero_until_row(3).size()) + "\r\n",
     {}},
    {"a long remark", glyph_with_row(2, cells("#.......") + "; 2 the third row, drawn with care"), {}},
    {"ASCII spaces for clear cells", glyph_with_row(3, "        " + cells("#...") + "; 3"), {}},
    {"printable ASCII", glyphs_from(0x20, 0x7E), {}},
    {"printable ASCII, then katakana", glyphs_from(0x20, 0x7E) + glyphs_from(0xA1, 0xDF), {}},
    {"every code", glyphs_from(0x00, 0xFF), {}},
    {"one Ctrl-Z at the end", zero + "\x1A", {}},
    {"a lower-case code with a remark", zero_with(":30", ":4a ; the letter a"), {}},
    {"a tab ends the code", zero_with(":30", ":30\tzero"), {}},
    {"a remark of five digits is no row number", zero_with("; 3", "; 12345"), {}},
    {"an empty file", "", {}},

    // 1. Not Shift-JIS.
    {"UTF-8",
     std::string(":41\n") + "\u3000\u3000＠＠＠\u3000\u3000\u3000; 0\n" +
         "\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1\n\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 2\n" +
         "\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 3\n\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 4\n" +
         "\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 5\n\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 6\n" +
         "\u3000\u3000＠＠＠\u3000\u3000\u3000; 7\n",
     {{2, 1, "utf8"}}},
    {"no dot anywhere",
     glyph(":20", {"........", "........", "........", "........", "........", "........", "........", "........"}),
     {{2, 1, "no-dots"}}},
    {"a byte that is no Shift-JIS in a remark",
     glyph_with_row(1, cells("#.......") + "; 1 \xA0"),
     {{3, 21, "invalid-sjis"}}},
    {"UTF-8 without a dot",
     [] {
         // Built in a lambda called on the spot, because the rows need a loop inside the
         // initialiser. No row has a dot, yet "utf8" alone is expected and not "no-dots" as well:
         // the wrong encoding is the one thing to tell.
         std::string font = ":41\n";
         for (int row = 0; row < 8; row++)
             font += "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000; " + std::to_string(row) + "\n";
         return font;
     }(),
     {{2, 1, "utf8"}}},
    {"F5 80 80 80 is no UTF-8", glyph_with_row(1, "\xF5\x80\x80\x80 ; 1"),
     {{3, 1, "not-a-dot"}, {3, 3, "invalid-sjis"}, {3, 6, "short-row"}}},
    {"a row pasted in UTF-8 into Shift-JIS",
     glyph_with_row(3, "\u3000＠\u3000＠\u3000＠\u3000\u3000; 3"),
     {{5, 4, "invalid-sjis"}}},
    {"UTF-16 without a byte-order mark",
     std::string(":\0" "4\0" "1\0\n\0" "0\0\n\0", 12),
     {{1, 1, "utf16"}}},
    {"a cell of bytes FF 40", glyph_with_row(1, "\xFF@" + cells("#......") + "; 1"), {{3, 1, "invalid-sjis"}}},
    {"a lead byte without its trail at the end",
     glyph_with_row(7, cells("########") + "; 7\x81"),
     {{9, 20, "invalid-sjis"}}},

    // 2. A dot that is lost.
    {"one ASCII space before the dots", glyph_with_row(0, " " + cells("##......") + "; 0"), {{2, 2, "shifted-dot"}}},
    {"a dot shifted into the last cell's second byte",
     glyph_with_row(0, " " + cells(".......#") + "; 0"),
     {{2, 16, "shifted-dot"}}},
    {"a half-width katakana shifts the row",
     glyph_with_row(4, cells("#.") + "\xB1" + cells("#....") + " ; 4"),
     {{6, 5, "not-a-dot"}, {6, 6, "shifted-dot"}}},

    // 3. A cell that is neither.
    {"'●'", glyph_with_row(2, cells("#.") + sjis("●") + cells("#....") + "; 2"), {{4, 5, "not-a-dot"}}},
    {"'■' in one row, 'O' in another",
     ":41\r\n" + sjis("■") + cells("#######") + "; 0\r\n" + "O " + cells("#######") + "; 1\r\n" +
         glyph_with_row(2, cells(".#.#.#.#") + "; 2").substr(5 + 2 * 21),
     {{2, 1, "not-a-dot"}, {3, 1, "not-a-dot"}}},
    {"ASCII '@' drawn for dots", glyph_with_row(5, "@ @ " + cells("......") + "; 5"), {{7, 1, "not-a-dot"}}},

    {"a ninth '＠'", glyph_with_row(2, cells(".#..##..") + sjis("＠") + "; 2"), {{4, 17, "long-row"}}},

    // 4. A short row.
    {"seven cells and a remark", glyph_with_row(6, cells("#.#.#.#") + "; 6"), {{8, 15, "short-row"}}},
    {"a row of three bytes", glyph_with_row(1, "\x81\x97 "), {{3, 4, "short-row"}}},

    // 5. A glyph that is dropped.
    {"a header inside a glyph", zero_until_row(5) + glyph_of_code(0x31), {{7, 1, "dropped-glyph"}}},
    {"an unfinished glyph at the end", zero + zero_until_row(3), {{10, 1, "dropped-glyph"}}},
    {"an unfinished glyph before a Ctrl-Z",
     zero_until_row(6) + "\x1A" + zero,
     {{1, 1, "dropped-glyph"}, {8, 1, "after-ctrl-z"}}},

    // 6. A line in the header's place.
    {"a stray ninth row", zero + clear + "; 8\r\n" + glyph_of_code(0x31), {{11, 1, "dropped-glyph"}}},
    {"no headers at all", zero.substr(5) + clear + "\r\n", {{1, 1, "no-header"}, {2, 19, "row-remark"}}},

    // 7. Codes.
    {"no code after ':'", zero_with(":30", ":"), {{1, 2, "bad-code"}}},
    {"a code that is not hexadecimal", zero + zero_with(":30", ":3G"), {{10, 2, "bad-code"}}},
    {"a code of three digits", zero + zero_with(":30", ":131"), {{10, 2, "bad-code"}}},
    {"a duplicate code", zero + glyph_of_code(0x31) + zero, {{19, 2, "duplicate-code"}}},
    {"a code lower than the one before", glyph_of_code(0x31) + zero, {{10, 2, "code-order"}}},
    {"digits and capitals without what lies between",
     glyphs_from(0x30, 0x39) + glyphs_from(0x41, 0x5A),
     {{91, 2, "missing-code"}}},
    {"a katakana missing", glyphs_from(0xA1, 0xA3) + glyphs_from(0xA5, 0xA6), {{28, 2, "missing-code"}}},

    // 8. Rows against their remarks.
    {"row 3 remarked as row 4", zero_with("; 3", "; 4"), {{5, 19, "row-remark"}}},
    {"a remark off in each of two glyphs",
     zero_with("; 3", "; 4") + zero_with("; 3", "; 4").replace(0, 3, ":31"),
     {{5, 19, "row-remark"}, {14, 19, "row-remark"}}},
    {"a remark of four digits", zero_with("; 3", "; 1234"), {{5, 19, "row-remark"}}},

    // 9. What dotasm does not read.
    {"text after the Ctrl-Z", zero + "\x1A" + "more", {{10, 1, "after-ctrl-z"}}},
    {"line ends after the Ctrl-Z", zero + "\x1A\r\n\n", {}},
    {"a Ctrl-Z after text on its line", zero + "abc\x1A" + "more", {{10, 1, "dropped-glyph"}, {10, 4, "after-ctrl-z"}}},
    {"a NUL in a remark", zero_with("; 2", std::string("; 2\0 two", 8)), {{4, 20, "nul-byte"}}},
    {"a lone CR", zero_with("; 4", "; 4\r"), {{6, 20, "lone-cr"}}},
    {"two lone CRs: the first is pointed at", zero_with("; 4", "; 4\r four\r"), {{6, 20, "lone-cr"}}},
    {"a lone CR ends no line",
     zero_with(":30", ":30\rX") + "\x1A" + "x",
     {{1, 2, "bad-code"}, {1, 4, "lone-cr"}, {10, 1, "after-ctrl-z"}}},
};

std::vector<expected> found(const std::string &font)
{
    // The order of check_font_bytes is kept, so a missing, an extra or a misplaced diagnostic each
    // makes the comparison fail.
    std::vector<expected> list;
    for (const diagnostic &d : check_font_bytes(font))
        list.push_back({d.line, d.column, name_of(d.kind).name});
    return list;
}

TEST(CheckCases, EachFontGivesExactlyItsDiagnostics)
{
    // EXPECT rather than ASSERT, so that one failing font does not hide the results of those after
    // it.
    for (const check_case &c : cases)
        EXPECT_EQ(found(c.font), c.diagnostics) << c.what;
}

// Every diagnostic points inside its quoted line or just past its end.
TEST(CheckCases, EveryCaretIsOnItsLine)
{
    // Columns start at 1, so size + 1 is the place just past the end, where something missing is
    // pointed at: the row of three bytes is reported at column 4.
    for (const check_case &c : cases)
        for (const diagnostic &d : check_font_bytes(c.font))
            EXPECT_LE(d.column, d.quoted.size() + 1) << c.what;
}

// The test that lets a row past the cell checks, in both its forms: each
// cell '＠' or '　' and nothing else, a byte off in any place refused.
TEST(CheckCases, DrawnRowsAreTheirCellsOnly)
{
    const std::string dots = sjis("＠　＠＠　　＠＠");
    // The refused rows here are one byte short, one byte too long at the front, and of the right
    // length but with '@' in place of the first lead byte.
    std::vector<std::pair<std::string, bool>> rows = {
        {dots, true},
        {dots + "; 7", true},
        {sjis("　　　　　　　　"), true},
        {dots.substr(0, 15), false},
        {" " + dots, false},
        {"@" + dots.substr(1), false},
    };
    // Changes each of the 16 bytes in three ways, to its neighbours and by its top bit. None of
    // the results is a valid cell byte at its place: 81 becomes 80, 82 or 01, 97 becomes 96, 98 or
    // 17, and 40 becomes 3F, 41 or C0.
    for (std::size_t at = 0; at < 16; at++)
        for (int change : {-1, 1, 0x80}) {
            std::string row = dots;
            row[at] = static_cast<char>(row[at] + change);
            rows.push_back({row, false});
        }
    // The right two bytes in the wrong order, 97 81: a test that only looked for permitted bytes,
    // without regard to their place, would let this row through.
    std::string swapped = dots;
    std::swap(swapped[0], swapped[1]);
    rows.push_back({swapped, false});
    // Both forms are held to the same answer for every row, so a change to one of them must be
    // made to the other.
    for (const auto &[row, drawn] : rows) {
        EXPECT_EQ(row_is_drawn(row), drawn) << row;
        EXPECT_EQ(row_is_drawn_portable(row), drawn) << row;
    }
}

// A glyph of the usual shape, a blank line before it and CR LF line ends,
// is checked whole where its lines tell nothing; with a fault in any of
// its lines the check tells what the same lines read one by one tell. The
// same font with LF line ends, which never has the shape, is the measure.
TEST(CheckCases, GlyphsCheckedWholeTellWhatTheirLinesTell)
{
    const std::string row_two = cells(".#..##..") + "; 2";
    // Each fault is a text to find in the third glyph and what replaces it. The text must be there
    // just as glyph_of_code writes it. The NUL is given with its length, since a plain "\0" would
    // make an empty string.
    const std::pair<const char *, std::pair<std::string, std::string>> faults[] = {
        {"a row remarked with another row's number", {row_two, cells(".#..##..") + "; 5"}},
        {"a cell that is no dot", {row_two, "@" + cells(".#..##..").substr(2) + "; 2"}},
        {"a header without a code", {":42", ":4G"}},
        {"a header that is no header", {":42", "x42"}},
        {"a code drawn before", {":42", ":41"}},
        {"a code out of order", {":42", ":20"}},
        {"a row that is a header", {row_two, ":43"}},
        {"a line cut at a NUL", {row_two, std::string("\0", 1) + row_two}},
    };
    // Five glyphs in code order, each after a blank line. The fault goes into the middle one, so
    // there are glyphs before it, whose codes it can repeat or fall below, and glyphs after it,
    // where the two readings must still agree.
    std::string well_drawn;
    for (int code = 0x40; code <= 0x44; code++)
        well_drawn += "\r\n" + glyph_of_code(code);
    for (const auto &[what, change] : faults) {
        std::string crlf = well_drawn;
        std::size_t third = crlf.find(":42");
        // Searched for from the third header on, because a row such as row_two may also stand in
        // the glyphs before it.
        std::size_t at = crlf.find(change.first, third);
        crlf.replace(at, change.first.size(), change.second);
        std::string lf = crlf;
        // Erases the CR of each CR LF until no pair is left. Only bytes at the ends of lines go,
        // so line numbers and columns stay comparable between the two fonts.
        for (std::size_t cr; (cr = lf.find("\r\n")) != std::string::npos;)
            lf.erase(cr, 1);
        std::vector<diagnostic> whole = check_font_bytes(crlf), by_line = check_font_bytes(lf);
        // Without this, a fault that neither reading noticed would pass as two equal empty lists.
        EXPECT_FALSE(by_line.empty()) << what;
        // ASSERT, because the loop below uses one index for both lists and would run past the end
        // of a shorter `by_line`.
        ASSERT_EQ(whole.size(), by_line.size()) << what;
        for (std::size_t i = 0; i < whole.size(); i++) {
            EXPECT_EQ(whole[i].kind, by_line[i].kind) << what;
            EXPECT_EQ(whole[i].line, by_line[i].line) << what;
            EXPECT_EQ(whole[i].column, by_line[i].column) << what;
            EXPECT_EQ(whole[i].message, by_line[i].message) << what;
        }
    }
}

} // namespace
