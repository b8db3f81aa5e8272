// SPDX-License-Identifier: MIT
// dotfont show from outside: whole screens of the built program,
// redirected and on a pseudo-terminal, and the dots of the sample font
// against dotasm's ANK8H.FNT.
#include "dotasm_output.h"
#include "font_text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string sample_path = DOTASM_SOURCE_DIR "/examples/ascii_kana8x8.txt";

// A bare "COLUMNS" in the default environment, a name with no value, is for runs that must not see
// the variable; tests that fix the width pass "COLUMNS=20" and the like instead.
run_result run_show(const scratch_dir &dir, std::vector<std::string> args, std::vector<std::string> environment = {"COLUMNS"})
{
    // args is a by-value copy, so putting the subcommand in front of the options leaves the
    // caller's list as it was.
    args.insert(args.begin(), "show");
    return run_dotasm(dir, {.args = std::move(args), .program = DOTFONT_BINARY, .environment = std::move(environment)});
}

using pattern = std::array<std::string_view, 8>;
// Rows run top to bottom, '#' for a dot and '.' for none. Rows must be 8 characters long, because
// the expected screens below place the next glyph by that width.
const pattern letter_a = {"..##....", ".#..#...", "#....#..", "#....#..", "######..", "#....#..", "#....#..", "........"};
// The blank seventh row above a full eighth makes the last line of half blocks eight '▄'; in
// letter_a the same pair is the other way up and gives '▀'.
const pattern letter_b = {"#####...", "#....#..", "#####...", "#....#..", "#....#..", "#####...", "........", "########"};
// One dot a row, in a different column each time, so a glyph drawn mirrored or upside down would
// not match.
const pattern diagonal = {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"};

// Three glyphs, one with a full-width letter in its header, and the first
// drawing of the third, which dotasm drops.
const std::string small_font = glyph(":41", letter_a) + "\r\n" + glyph(sjis(":42 Ｂ"), letter_b) + "\r\n:43\r\n" +
                               cells("########") + "\r\n" + glyph(":43", diagonal);
// The line numbers follow from small_font: nine lines and a blank for ':41' (1-10), the same for
// ':42' (11-20), then the unfinished ':43' on 21, its single row on 22 and the next header on 23.
// Editing small_font means recounting them.
const std::string dropped_note =
    "font.txt:21:1: note: ':43' is not shown: dotasm drops it (2 of its 9 lines came before the header on line 23)\n";

// The small font in half blocks, two glyphs to a line.
std::string blocks_two_a_line(std::string_view second_header)
{
    // Each character stands for two dot rows: "..##...." over ".#..#..." gives " ▄▀▀▄". Blanks
    // after the last dot of a line are not written. The header is a parameter because its bytes
    // are Shift-JIS when redirected and UTF-8 on a UTF-8 terminal.
    return ":41       " + std::string(second_header) +
           "\n"
           " ▄▀▀▄     █▀▀▀▀▄\n"
           "█    █    █▀▀▀▀▄\n"
           "█▀▀▀▀█    █▄▄▄▄▀\n"
           "▀    ▀    ▄▄▄▄▄▄▄▄\n"
           "\n"
           ":43\n"
           "▀▄\n"
           "  ▀▄\n"
           "    ▀▄\n"
           "      ▀▄\n";
}

// Two glyphs side by side with a gap of two columns. Nothing is trimmed at the end of a line,
// since an empty dot is a visible '.'.
std::string ascii_lines(const pattern &a, const pattern &b)
{
    std::string lines;
    for (std::size_t row = 0; row < 8; row++)
        lines += std::string(a[row]) + "  " + std::string(b[row]) + "\n";
    return lines;
}

// For a glyph that stands alone on its line, as ':43' does when two fit.
std::string ascii_lines(const pattern &a)
{
    std::string lines;
    for (std::string_view row : a)
        lines += std::string(row) + "\n";
    return lines;
}

// The grid in each style, with COLUMNS set and the output redirected: the
// headers stay Shift-JIS as dotasm's echo does, and wide cells are the
// font's own '＠' and '　'.
TEST(Show, WholeScreenInEachStyle)
{
    const std::string blocks = blocks_two_a_line(sjis(":42 Ｂ"));
    // A wide cell takes two columns, so a glyph is 16 wide and the next starts at column 18: three
    // characters of header and 15 spaces.
    std::string wide = ":41               " + sjis(":42 Ｂ") + "\n";
    for (std::size_t row = 0; row < 8; row++)
        wide += cells(letter_a[row]) + "  " + cells(letter_b[row]) + "\n";
    wide += "\n:43\n";
    for (std::string_view row : diagonal)
        wide += cells(row) + "\n";
    const std::string ascii = ":41       " + sjis(":42 Ｂ") + "\n" + ascii_lines(letter_a, letter_b) + "\n:43\n" + ascii_lines(diagonal);
    // screen is a reference, so the strings it names must be declared before the table and outlive
    // it.
    const struct {
        const char *style;
        std::string columns;
        const std::string &screen;
    } cases[] = {{"blocks", "20", blocks}, {"wide", "34", wide}, {"ascii", "20", ascii}};
    // Two glyphs need 8 + 2 + 8 = 18 columns and three need 28, so 20 breaks the line after two;
    // in wide cells two need 16 + 2 + 16 = 34, exactly the width given.
    for (const auto &c : cases) {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), small_font);
        run_result run = run_show(dir, {"--style=" + std::string(c.style), "font.txt"}, {"COLUMNS=" + c.columns});
        EXPECT_EQ(run.status, 0) << c.style;
        EXPECT_EQ(run.console, c.screen) << c.style;
        EXPECT_EQ(run.errors, dropped_note) << c.style;
    }
}

// Redirected without COLUMNS: ASCII, 80 columns.
TEST(Show, RedirectedOutputIsAsciiAtEightyColumns)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), small_font);
    run_result run = run_show(dir, {"font.txt"});
    EXPECT_EQ(run.status, 0);
    // Ｂ is two bytes in Shift-JIS and two columns wide, so ":42 Ｂ" fills six and four spaces
    // complete the ten.
    std::string screen = ":41       " + sjis(":42 Ｂ") + "    :43\n";
    for (std::size_t row = 0; row < 8; row++)
        screen += std::string(letter_a[row]) + "  " + std::string(letter_b[row]) + "  " + std::string(diagonal[row]) + "\n";
    EXPECT_EQ(run.console, screen);
}

// On a UTF-8 terminal: half blocks and UTF-8 headers, as many glyphs to a
// line as the window is wide; on another terminal: ASCII and Shift-JIS.
TEST(Show, TerminalWindowSetsTheWidthAndTheStyle)
{
    // The terminal receives standard error as well as standard output, so the note is expected
    // after the glyphs in the same console text.
    const std::string two_a_line = blocks_two_a_line(":42 Ｂ") + dropped_note;
    const std::string all_in_a_line = ":41       :42 Ｂ    :43\n"
                                      " ▄▀▀▄     █▀▀▀▀▄    ▀▄\n"
                                      "█    █    █▀▀▀▀▄      ▀▄\n"
                                      "█▀▀▀▀█    █▄▄▄▄▀        ▀▄\n"
                                      "▀    ▀    ▄▄▄▄▄▄▄▄        ▀▄\n" +
                                      dropped_note;
    std::string plain = ":41       " + sjis(":42 Ｂ") + "\n" + ascii_lines(letter_a, letter_b) + "\n:43\n" + ascii_lines(diagonal) + dropped_note;
    // 27 is one column short of the 28 that three glyphs need, which pins the point where the line
    // breaks; 50 leaves room for all three.
    const struct {
        const char *lang;
        unsigned short columns;
        const std::string &screen;
    } cases[] = {{"C.UTF-8", 20, two_a_line}, {"C.UTF-8", 50, all_in_a_line}, {"C", 27, plain}};
    for (const auto &c : cases) {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), small_font);
        run_result run = run_on_terminal(dir, DOTFONT_BINARY, {"show", "font.txt"}, c.lang, {}, c.columns);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.console, c.screen) << c.lang << " " << c.columns;
    }
}

// Every glyph of the sample as ANK8H.FNT holds it, in its order, eight to
// a line of 80 columns.
TEST(Show, SampleFontShowsTheDotsOfAnk8h)
{
    std::vector<ank8h_block> blocks = dotasm_blocks(read_file(sample_path));
    ASSERT_EQ(blocks.size(), 158u);
    std::string expected;
    // Eight glyphs take 8 * 8 + 7 * 2 = 78 columns; a ninth would need 88.
    for (std::size_t first = 0; first < blocks.size(); first += 8) {
        // 158 is not a multiple of eight: the last group starts at 152 and holds six.
        std::size_t end = std::min(first + 8, blocks.size());
        std::string headers;
        // Padding brings a header to ten columns, the glyph and its gap. A header longer than ten
        // bytes would wrap the unsigned subtraction and make the string constructor throw.
        for (std::size_t i = first; i < end; i++)
            headers += blocks[i].header + (i + 1 < end ? std::string(10 - blocks[i].header.size(), ' ') : "");
        expected += (first > 0 ? "\n" : "") + headers + "\n";
        for (int row = 0; row < 8; row++) {
            for (std::size_t i = first; i < end; i++) {
                // Bit 0 is the leftmost dot, so a row byte of 0x01 becomes "#.......".
                for (int column = 0; column < 8; column++)
                    expected += blocks[i].rows[static_cast<std::size_t>(row)] >> column & 1 ? '#' : '.';
                expected += i + 1 < end ? "  " : "\n";
            }
        }
    }
    scratch_dir dir;
    run_result run = run_show(dir, {sample_path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, expected);
    EXPECT_EQ(run.errors, "");
}

// CODE picks glyphs by their header's code, in file order; a CODE that
// picks none is told of.
TEST(Show, CodesPickGlyphs)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), small_font);
    // 43 is given first yet ':41' is shown first. The range 40-41 draws no warning although the
    // font has no 40, since one match is enough; 50-5f matches nothing, which makes the status 1.
    run_result run = run_show(dir, {"font.txt", "43", "40-41", "50-5f"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, ":41       :43\n" + ascii_lines(letter_a, diagonal));
    EXPECT_EQ(run.errors, "font.txt: warning: no glyph has the code 50-5f\n" + dropped_note);

    // At ten columns a second glyph does not fit, so headers stand on lines of their own, and dot
    // lines begin with '#' or '.'.
    run_result sample = run_show(dir, {sample_path, "A1-DF", "7E"}, {"COLUMNS=10"});
    EXPECT_EQ(sample.status, 0);
    std::vector<ank8h_block> blocks = dotasm_blocks(read_file(sample_path));
    std::string headers, expected; // one glyph a line: each header line starts with ':'
    for (std::size_t at = 0, end; (end = sample.console.find('\n', at)) != std::string::npos; at = end + 1)
        if (sample.console[at] == ':')
            headers += sample.console.substr(at, end + 1 - at);
    // Comparing as text works because digits sort before capital letters. There is no upper bound
    // here, so the sample must hold no code above DF.
    for (const ank8h_block &block : blocks)
        if (block.header == ":7E" || block.header >= ":A1")
            expected += block.header + "\n";
    EXPECT_EQ(headers, expected);
}

// A header with no rows is an unfinished glyph: the warning about the whole font comes first, then
// the note on the glyph dropped, and standard output stays empty.
TEST(Show, FontWithoutGlyphsIsToldOf)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), ":41\r\n");
    run_result run = run_show(dir, {"font.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(run.errors, "font.txt: warning: no glyphs: dotasm writes none\n"
                          "font.txt:1:1: note: ':41' is not shown: dotasm drops it (1 of its 9 lines came before the end "
                          "of the input)\n");
}

// The text set in the font, edge to edge; an empty box for a character
// the font cannot show.
TEST(Show, TextIsSetInTheFont)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), small_font);
    // Three characters of eight columns with no gap fill the 24 exactly. The text's order, not the
    // font's, decides the order of the glyphs, and the missing 'D' (code 44) makes the status 1.
    run_result run = run_show(dir, {"--text=BAD", "font.txt"}, {"COLUMNS=24"});
    EXPECT_EQ(run.status, 1);
    const pattern box = {"########", "#......#", "#......#", "#......#", "#......#", "#......#", "#......#", "########"};
    std::string screen;
    for (std::size_t row = 0; row < 8; row++)
        screen += std::string(letter_b[row]) + std::string(letter_a[row]) + std::string(box[row]) + "\n";
    EXPECT_EQ(run.console, screen);
    EXPECT_EQ(run.errors, "font.txt: warning: 'D' needs the glyph ':44', which the font lacks: an empty box stands for it\n" +
                              dropped_note);
}

TEST(Show, BadCommandLinesAndFiles)
{
    // 4G has a digit that is not hexadecimal, 100 is beyond two digits and DF-A1 runs backwards.
    // Faults in the command line add a line pointing to --help; the file that cannot be opened
    // does not.
    const struct {
        std::vector<std::string> args;
        std::string errors;
    } cases[] = {
        {{"missing.txt"}, "dotfont: missing.txt: No such file or directory\n"},
        {{"font.txt", "4G"}, "dotfont show: '4G' is no code: give one like 41, or a range like A1-DF\nTry 'dotfont show --help'.\n"},
        {{"font.txt", "100"}, "dotfont show: '100' is no code: give one like 41, or a range like A1-DF\nTry 'dotfont show --help'.\n"},
        {{"font.txt", "DF-A1"}, "dotfont show: 'DF-A1' is no code: give one like 41, or a range like A1-DF\nTry 'dotfont show --help'.\n"},
        {{"--style=block", "font.txt"}, "dotfont show: no style is named 'block': blocks, wide or ascii\nTry 'dotfont show --help'.\n"},
        {{"--text=A", "font.txt", "41"}, "dotfont show: CODE and --text do not go together\nTry 'dotfont show --help'.\n"},
        {{}, "dotfont show: no font source given\nTry 'dotfont show --help'.\n"},
    };
    for (const auto &c : cases) {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), small_font);
        run_result run = run_show(dir, c.args);
        // The expected message labels the case because args can be empty, so its first element
        // cannot be used.
        EXPECT_EQ(run.status, 2) << c.errors;
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.console, "");
    }
}

} // namespace
