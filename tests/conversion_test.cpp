// SPDX-License-Identifier: MIT
// How font source lines become glyph blocks: one table of inputs, each with
// the whole ANK8H.FNT and the whole console it must give.
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Runs dotasm on each font source in the table and compares everything it leaves behind: the exit
// status, the bytes of ANK8H.FNT, the console text and the untouched input. The constants above
// the table are built from one another, mostly around the letter A, so that a case states its
// input, its output block and its echo from the same rows. They are initialised from top to
// bottom, so each must stay below those it uses.
struct conversion_case {
    const char *name;
    std::string input;                // the font source as stored
    std::string blocks;               // ANK8H.FNT before its DOS line ends and end marker
    std::vector<std::string> echoed;  // every line as the console shows it
};

std::string join(const std::vector<std::string> &lines)
{
    std::string out;
    for (const std::string &line : lines)
        out += line;
    return out;
}

std::string row(std::string_view pattern, int number)
{
    return cells(pattern) + "; " + std::to_string(number) + "\n";
}

// Built by count, because a string made from the literal "\0" would be empty.
const std::string nul(1, '\0');

// The letter A, its row lines and its bytes.
const std::vector<std::string> a_rows = {
    row("..###...", 0), row(".#...#..", 1), row(".#...#..", 2), row(".#...#..", 3),
    row(".#####..", 4), row(".#...#..", 5), row(".#...#..", 6), row("........", 7),
};
// The leftmost cell is bit 0: "..###..." sets bits 2, 3 and 4, 4 + 8 + 16 = 28, hence H'01C;
// ".#...#.." sets bits 1 and 5, 2 + 32 = 34, hence H'022.
const std::string a_bytes = "H'01C,H'022,H'022,H'022,H'03E,H'022,H'022,H'000";
const std::vector<std::string> a_glyph = std::vector<std::string>{":41\n"} + a_rows;
const std::string a_block = block(a_rows, a_bytes, ":41\n");

// For inputs whose last row has no line end of its own: the block still shows that row with one,
// while the echo does not.
std::vector<std::string> a_rows_with_last(const std::string &last)
{
    std::vector<std::string> rows = a_rows;
    rows[7] = last;
    return rows;
}

// n must not exceed the number of lines.
std::vector<std::string> first(std::size_t n, const std::vector<std::string> &lines)
{
    return {lines.begin(), lines.begin() + static_cast<long>(n)};
}

// Rows that a mirrored bit order would betray: "#......." must give H'001 and ".......#" H'080,
// "#.#.#.#." gives 1 + 4 + 16 + 64 = H'055 and its complement H'0AA.
const std::vector<std::string> dot_rows = {
    row("#.......", 0), row(".......#", 1), row("########", 2), row("........", 3),
    row("#.#.#.#.", 4), row(".#.#.#.#", 5), row("##......", 6), row("......##", 7),
};

// Cells are read as byte pairs at even offsets. In the row with two spaces, the first space, three
// characters and the second space fill 8 bytes, which are four clear cells; the last four
// characters are aligned again and set bits 4 to 7, H'0F0. The full-width asterisks share the lead
// byte 0x81 with '＠', so the second byte has to be compared as well.
const std::vector<std::string> foreign_rows = {
    std::string(16, '@') + "\n",              // ASCII commercial at
    sjis("＊＊＊＊＊＊＊＊; 1\n"),
    std::string(13, ' ') + "\n",              // ASCII spaces
    " " + cells("########") + "; 3\n",        // every '＠' straddles two cells
    " " + cells("###") + " " + cells("####") + "; 4\n", // realigned by the second space
    "\xB1" + cells("###") + "\xB1" + cells("####") + "; 5\n", // half-width katakana
    cells("########") + sjis("; 6 ＠＠＠＠＠＠＠＠\n"),         // remark bytes count for nothing
    cells("#") + "\n",                        // short: no dots from earlier rows
};
const std::string foreign_bytes = "H'000,H'000,H'000,H'000,H'0F0,H'0F0,H'0FF,H'001";

const std::string long_row = cells("########") + "; " + std::string(300, 'x') + "\n";
// 16 bytes of cells and 65 of filler make 81 bytes before the line end.
const std::string row_of_81 = cells("#.......") + std::string(65, 'y') + "\n";

// Where the header is a row line, the first of dot_rows is quoted as header, the other seven and
// the first of a_rows make the glyph, and the seven rows left over are a header and six rows, too
// few for a second one. In the NUL case a line holding only a NUL counts as a row of clear dots,
// H'000, unlike a blank line, which is skipped; its line end lies behind the NUL, so the echo
// lacks it though the block has one.
const conversion_case cases[] = {
    {"EmptyInputHasNoGlyph", "", "", {}},
    {"BlankLinesOnlyHaveNoGlyph", "\n\n\n", "", {"\n", "\n", "\n"}},
    {"BlankLinesInsideAGlyphChangeNothing",
     "\n:41\n\n" + join(first(4, a_rows)) + "\n\n" + join({a_rows.begin() + 4, a_rows.end()}) + "\n",
     a_block,
     std::vector<std::string>{"\n", ":41\n", "\n"} + first(4, a_rows) + std::vector<std::string>{"\n", "\n"} +
         std::vector<std::string>{a_rows.begin() + 4, a_rows.end()} + std::vector<std::string>{"\n"}},
    {"CrLfAndLfReadAlikeAndLoneCrVanishes",
     dos(":41\n" + cells("..#") + "\r" + cells("##...") + "; 0\n" + join({a_rows.begin() + 1, a_rows.end()})),
     a_block, a_glyph},
    {"TwoGlyphsInOrder", join(a_glyph) + "\n:42\n" + join(dot_rows),
     a_block + block(dot_rows, "H'001,H'080,H'0FF,H'000,H'055,H'0AA,H'003,H'0C0", ":42\n"),
     a_glyph + std::vector<std::string>{"\n", ":42\n"} + dot_rows},
    {"FirstLineOfAGroupIsTheHeaderWhateverItHolds", join(dot_rows) + join(a_rows),
     block(std::vector<std::string>{dot_rows.begin() + 1, dot_rows.end()} + first(1, a_rows),
           "H'080,H'0FF,H'000,H'055,H'0AA,H'003,H'0C0,H'01C", dot_rows[0]),
     dot_rows + a_rows},
    {"HeaderTextIsQuotedUnchanged", sjis(":ZZ 何でも\t!\n") + join(a_rows),
     block(a_rows, a_bytes, sjis(":ZZ 何でも\t!\n")), std::vector<std::string>{sjis(":ZZ 何でも\t!\n")} + a_rows},
    {"HeaderInsideAGlyphStartsANewGlyph", ":40\n" + join(first(3, a_rows)) + ":41\n" + join(a_rows),
     a_block, std::vector<std::string>{":40\n"} + first(3, a_rows) + a_glyph},
    {"TwoHeadersInARow", ":40\n" + join(a_glyph), a_block, std::vector<std::string>{":40\n"} + a_glyph},
    {"UnfinishedGlyphAtTheEndIsDropped", join(a_glyph) + ":42\n" + join(first(5, a_rows)), a_block,
     a_glyph + std::vector<std::string>{":42\n"} + first(5, a_rows)},
    {"LeftmostCellIsTheLowestBit", ":42\n" + join(dot_rows),
     block(dot_rows, "H'001,H'080,H'0FF,H'000,H'055,H'0AA,H'003,H'0C0", ":42\n"),
     std::vector<std::string>{":42\n"} + dot_rows},
    {"OnlyFullWidthAtOnEvenOffsetsSetsDots", ":43\n" + join(foreign_rows),
     block(foreign_rows, foreign_bytes, ":43\n"), std::vector<std::string>{":43\n"} + foreign_rows},
    {"LongLinesAreNeverCut", ":44\n" + long_row + row_of_81 + join({a_rows.begin() + 2, a_rows.end()}),
     block(std::vector<std::string>{long_row, row_of_81} + std::vector<std::string>{a_rows.begin() + 2, a_rows.end()},
           "H'0FF,H'001,H'022,H'022,H'03E,H'022,H'022,H'000", ":44\n"),
     std::vector<std::string>{":44\n", long_row, row_of_81} + std::vector<std::string>{a_rows.begin() + 2, a_rows.end()}},
    {"NulEndsTheTextOfItsLine",
     ":41" + nul + "junk\n" + cells("##") + nul + cells("######") + "\n" + nul + "\n" +
         join({a_rows.begin() + 2, a_rows.end()}),
     block(std::vector<std::string>{cells("##") + "\n", "\n"} + std::vector<std::string>{a_rows.begin() + 2, a_rows.end()},
           "H'003,H'000,H'022,H'022,H'03E,H'022,H'022,H'000", ":41\n"),
     std::vector<std::string>{":41", cells("##"), ""} + std::vector<std::string>{a_rows.begin() + 2, a_rows.end()}},
    {"CtrlZEndsTheInput", join(a_glyph) + "\x1A\n:42\n" + join(dot_rows), a_block, a_glyph},
    {"CtrlZInsideTheLastRow", ":41\n" + join(first(7, a_rows)) + cells("########") + "\x1Arest\n",
     block(a_rows_with_last(cells("########") + "\n"), "H'01C,H'022,H'022,H'022,H'03E,H'022,H'022,H'0FF", ":41\n"),
     std::vector<std::string>{":41\n"} + first(7, a_rows) + std::vector<std::string>{cells("########")}},
    {"LastLineWithoutLineEnd", ":41\n" + join(first(7, a_rows)) + cells("#"),
     block(a_rows_with_last(cells("#") + "\n"), "H'01C,H'022,H'022,H'022,H'03E,H'022,H'022,H'001", ":41\n"),
     std::vector<std::string>{":41\n"} + first(7, a_rows) + std::vector<std::string>{cells("#")}},
};

// Keeps GoogleTest from dumping the bytes of the whole case when it prints the parameter.
void PrintTo(const conversion_case &c, std::ostream *os)
{
    *os << c.name;
}

class Conversion : public testing::TestWithParam<conversion_case> {};

TEST_P(Conversion, WholeOutputAndConsole)
{
    const conversion_case &c = GetParam();
    // A new directory for each case, so no ANK8H.FNT from an earlier one can be read by mistake.
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), c.input);
    run_result run = run_dotasm(dir, {.args = {"font.txt"}});
    EXPECT_EQ(run.status, 0);
    // The end marker is written even without a glyph: empty input must give a file of the single
    // byte 0x1A.
    EXPECT_EQ(read_file(dir.in_work("ANK8H.FNT")), dos(c.blocks) + "\x1A");
    EXPECT_EQ(run.console, dos(std::string(banner) + echo(c.echoed)));
    // The source must not be altered by the run.
    EXPECT_EQ(read_file(dir.in_work("font.txt")), c.input);
}

// The names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, Conversion, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<conversion_case> &info) { return info.param.name; });

} // namespace
