// SPDX-License-Identifier: MIT
// dotfont at the edges where a run goes wrong or is unusual: a standard
// stream that cannot be written, the order of messages on a terminal, the
// mode of a file written, and what show does with odd widths and headers.
#include "font_text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using pattern = std::array<std::string_view, 8>;
const pattern letter_a = {"..##....", ".#..#...", "#....#..", "#....#..", "######..", "#....#..", "#....#..", "........"};
const pattern letter_b = {"#####...", "#....#..", "#####...", "#....#..", "#....#..", "#####...", "........", "########"};
const pattern box = {"########", "#......#", "#......#", "#......#", "#......#", "#......#", "#......#", "########"};

const std::string two_glyphs = glyph(":41", letter_a) + glyph(":42", letter_b);

// The patterns side by side, `gap` spaces apart, as show draws a line of
// glyphs in ASCII.
std::string side_by_side(const std::vector<const pattern *> &glyphs, std::size_t gap)
{
    std::string lines;
    for (std::size_t row = 0; row < 8; row++) {
        std::string line;
        for (const pattern *p : glyphs) {
            if (!line.empty())
                line.append(gap, ' ');
            line += (*p)[row];
        }
        lines += line + "\n";
    }
    return lines;
}

run_result dotfont(const scratch_dir &dir, std::vector<std::string> args, std::vector<std::string> environment = {})
{
    return run_dotasm(dir, {.args = std::move(args), .program = DOTFONT_BINARY, .environment = std::move(environment)});
}

// Every subcommand that writes to a standard stream which takes no byte
// ends with exit status 2; one that has nothing to write there is not hurt.
TEST(FailureEdges, FullStandardStreamGivesExitTwo)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), two_glyphs);
    write_file(dir.in_work("cut.txt"), ":41\r\n"); // check warns: the glyph is dropped
    const struct {
        std::vector<std::string> args;
        bool full_output; // else standard error is full
        int status;
        std::string errors; // when standard output is the full one
    } cases[] = {
        {{"list", "font.txt"}, true, 2, ""},
        {{"show", "font.txt"}, true, 2, ""},
        {{"show", "--text=AB", "font.txt"}, true, 2, ""},
        {{"sheet", "-o", "-", "font.txt"}, true, 2, "dotfont: -: No space left on device\n"},
        {{"import", "font.txt"}, true, 2, "dotfont: -: No space left on device\n"},
        {{"--help"}, true, 2, ""},
        {{"--version"}, true, 2, ""},
        {{"list", "--help"}, true, 2, ""},
        {{"check", "cut.txt"}, false, 2, ""},
        {{"check", "-q", "cut.txt"}, false, 1, ""}, // nothing to write: the report's status
        {{"check", "font.txt"}, false, 0, ""},
    };
    for (const auto &c : cases) {
        run_options options{.args = c.args, .program = DOTFONT_BINARY};
        if (c.full_output)
            options.console = console_kind::full_device;
        else
            options.full_errors = true;
        run_result run = run_dotasm(dir, options);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args[1] << (c.full_output ? " >" : " 2>") << "/dev/full";
        if (c.full_output)
            EXPECT_EQ(run.errors, c.errors) << c.args[0] << " " << c.args[1];
        else
            EXPECT_EQ(run.console, "") << c.args[0] << " " << c.args[1];
    }
    EXPECT_EQ(list_dir(dir.work()), (std::vector<std::string>{"cut.txt", "font.txt"}));
}

// On a terminal each message is shown when it is written: the warning for
// a character without a glyph comes before the grid that has its box.
TEST(FailureEdges, WarningComesBeforeTheGridOnATerminal)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), two_glyphs);
    run_result run = run_on_terminal(dir, DOTFONT_BINARY, {"show", "--text=AZ", "font.txt"}, "C", {}, 80);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console,
              "font.txt: warning: 'Z' needs the glyph ':5A', which the font lacks: an empty box stands for it\n" +
                  side_by_side({&letter_a, &box}, 0));
}

// Redirected, a text is set 80 columns wide: ten glyphs a line, the
// eleventh on the next.
TEST(FailureEdges, RedirectedTextWrapsAtTheTenthGlyph)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), two_glyphs);
    run_result run = dotfont(dir, {"show", "--text=ABABABABABB", "font.txt"}, {"COLUMNS"});
    EXPECT_EQ(run.status, 0);
    std::vector<const pattern *> ten;
    for (int i = 0; i < 5; i++)
        ten.insert(ten.end(), {&letter_a, &letter_b});
    EXPECT_EQ(run.console, side_by_side(ten, 0) + side_by_side({&letter_b}, 0));
    EXPECT_EQ(run.errors, "");
}

// COLUMNS that is no positive whole number is passed over: redirected,
// the width is 80, room for all three glyphs in a line; 28 columns are
// just room for them, the last glyph's gap not needed.
TEST(FailureEdges, ColumnsThatIsNoWidthIsPassedOver)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), two_glyphs + glyph(":43", box));
    const std::string all_in_a_line = ":41       :42       :43\n" + side_by_side({&letter_a, &letter_b, &box}, 2);
    const std::string one_a_line = ":41\n" + side_by_side({&letter_a}, 2) + "\n:42\n" + side_by_side({&letter_b}, 2) +
                                   "\n:43\n" + side_by_side({&box}, 2);
    const std::string two_a_line =
        ":41       :42\n" + side_by_side({&letter_a, &letter_b}, 2) + "\n:43\n" + side_by_side({&box}, 2);
    const std::pair<const char *, const std::string &> cases[] = {
        {"COLUMNS=20x", all_in_a_line}, {"COLUMNS=0", all_in_a_line},   {"COLUMNS=-8", all_in_a_line},
        {"COLUMNS=", all_in_a_line},    {"COLUMNS=wide", all_in_a_line}, {"COLUMNS=99999999999", all_in_a_line},
        {"COLUMNS=28", all_in_a_line},  {"COLUMNS=27", two_a_line},      {"COLUMNS=8", one_a_line},
    };
    for (const auto &[columns, screen] : cases) {
        run_result run = dotfont(dir, {"show", "font.txt"}, {columns});
        EXPECT_EQ(run.status, 0) << columns;
        EXPECT_EQ(run.console, screen) << columns;
    }
}

// A header's control characters, DEL among them, would move the cursor
// or erase: each is shown as its value, cut whole at the glyph's width.
TEST(FailureEdges, ControlCharactersInAHeaderAreShownAsTheirValues)
{
    scratch_dir dir;
    const struct {
        std::string header, shown;
    } cases[] = {
        {":41\x7F", ":41<7f>"},
        {":41 \x1B[2J", ":41 <1b>"},
        {":41\b\b", ":41<08>"},
        {":41 ~", ":41 ~"},
    };
    for (const auto &c : cases) {
        write_file(dir.in_work("font.txt"), glyph(c.header, letter_a));
        run_result run = dotfont(dir, {"show", "font.txt"}, {"COLUMNS"});
        EXPECT_EQ(run.status, 0) << c.shown;
        EXPECT_EQ(run.console, c.shown + "\n" + side_by_side({&letter_a}, 2)) << c.shown;
    }
}

// A '＠' shifted into the last cell's second byte straddles that cell and
// the remark; a DEL in a cell is named by its code, and shown as its value
// in the quoted line.
TEST(FailureEdges, CheckNamesTheLastCellAndAControlByte)
{
    scratch_dir dir;
    const std::string shifted_row = " " + cells(".......#") + "; 0";
    const std::string del_row = cells("#..") + "\x7F" + cells("....") + " ; 3";
    std::string font = ":41\r\n" + shifted_row + "\r\n";
    for (int row = 1; row < 8; row++)
        font += (row == 3 ? del_row : cells("#.......") + "; " + std::to_string(row)) + "\r\n";
    write_file(dir.in_work("font.txt"), font);
    run_result run = dotfont(dir, {"check", "font.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "font.txt:2:16: warning: row 0 of glyph ':41' has a '\x81\x97' at column 16, which straddles "
                          "cell 8 and the remark: dotasm reads a clear dot; the ' ' at column 1 shifted the row by "
                          "one byte [-Wshifted-dot]\n"
                          " 2 | " + shifted_row + "\n"
                          "   |                ^\n"
                          "font.txt:5:7: warning: row 3 of glyph ':41' has byte 0x7F in cell 4: dotasm sets a dot "
                          "only for '\x81\x97' and reads this cell as clear [-Wnot-a-dot]\n"
                          " 5 | " + cells("#..") + "<7f>" + cells("....") + " ; 3\n"
                          "   |       ^\n");
}

// The sheet of standard input is titled as a file of that name would be.
TEST(FailureEdges, SheetOfStandardInputIsTitledSo)
{
    scratch_dir dir;
    write_file(dir.in_work("standard input"), two_glyphs);
    run_result named = dotfont(dir, {"sheet", "standard input", "-o", "named.png"});
    ASSERT_EQ(named.status, 0) << named.errors;
    run_result piped = run_dotasm(
        dir, {.args = {"sheet", "-", "-o", "piped.png"}, .stdin_pipe = two_glyphs, .program = DOTFONT_BINARY});
    ASSERT_EQ(piped.status, 0) << piped.errors;
    EXPECT_EQ(read_file(dir.in_work("piped.png")), read_file(dir.in_work("named.png")));
    write_file(dir.in_work("-x"), two_glyphs); // any other name is its own title
    ASSERT_EQ(dotfont(dir, {"sheet", "-o", "other.png", "--", "-x"}).status, 0);
    EXPECT_NE(read_file(dir.in_work("other.png")), read_file(dir.in_work("named.png")));
}

// A file written gets the mode that a new file would: 0666 less the
// umask, here not the usual 022.
TEST(FailureEdges, SheetFileGetsTheUsualMode)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), two_glyphs);
    const mode_t previous_mask = umask(027);
    run_result run = dotfont(dir, {"sheet", "font.txt", "-o", "font.png"});
    umask(previous_mask);
    ASSERT_EQ(run.status, 0) << run.errors;
    struct stat st;
    ASSERT_EQ(stat(dir.in_work("font.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

#ifdef FAILING_CLOSE_LIBRARY
// A file whose close fails is not put in place: the error is told, the old
// file stays, and no temporary is left. The library is named alone and
// found in its directory, LD_PRELOAD taking no path with a space.
TEST(FailureEdges, FailingCloseLeavesTheOldFile)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), two_glyphs);
    write_file(dir.in_work("font.png"), "before");
    run_result run = dotfont(dir, {"sheet", "font.txt", "-o", "font.png"},
                             {"LD_PRELOAD=" FAILING_CLOSE_LIBRARY, "LD_LIBRARY_PATH=" FAILING_CLOSE_LIBRARY_DIR,
                              "FAILING_CLOSE_NAME=/font.png."});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "dotfont: font.png: Input/output error\n");
    EXPECT_EQ(read_file(dir.in_work("font.png")), "before");
    EXPECT_EQ(list_dir(dir.work()), (std::vector<std::string>{"font.png", "font.txt"}));
}
#endif

} // namespace
