// SPDX-License-Identifier: MIT
// The built dotfont, run in a fresh directory: its whole output on both
// streams and its exit status.
#include "font_text.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Runs dotfont's subcommands and compares what comes back with text written out here. One font,
// whose faults draw four warnings, feeds many of the tests; the report constants hold one expected
// warning each, and tests pick, join or rewrite them to suit options, standard input or a
// terminal. A change to that font's lines or columns must be carried into the reports. This helper
// hands run_dotasm another binary; tests that need piped input or a terminal call the runners
// directly. The exit status is 1 when diagnostics are found, printed or not, and 2 for an
// unreadable file or a faulty command line.
run_result dotfont(const scratch_dir &dir, const std::vector<std::string> &args)
{
    return run_dotasm(dir, {.args = args, .program = DOTFONT_BINARY});
}

// The program runs inside a scratch directory, so this path has to resolve from there.
const std::string sample_path = DOTASM_SOURCE_DIR "/examples/ascii_kana8x8.txt";

// A glyph with a shifted dot in row 1, one without its row 7, and a
// Ctrl-Z with a line after it.
const std::string faulty_font = ":41\r\n" + cells("..#.....") + "; 0\r\n" + " " + cells(".#.#....") + "; 1\r\n" +
                                cells(".#...#..") + "; 2\r\n" + cells(".#####..") + "; 3\r\n" + cells(".#...#..") +
                                "; 4\r\n" + cells(".#...#..") + "; 5\r\n" + cells("........") + "; 6\r\n" +
                                cells("........") + "; 7\r\n" +
                                glyph_of_code(0x42).substr(0, glyph_of_code(0x42).rfind(cells("........"))) +
                                glyph_of_code(0x43) + "\x1A" + "old\r\n";

const std::string shifted_report =
    "font.txt:3:4: warning: row 1 of glyph ':41' has a '\x81\x97' at column 4, which straddles cells 2 and 3: "
    "dotasm reads a clear dot; the ' ' at column 1 shifted the row by one byte (2 '\x81\x97' in this row straddle two "
    "cells) "
    "[-Wshifted-dot]\n"
    " 3 |  " +
    cells(".#.#....") +
    "; 1\n"
    "   |    ^\n";
const std::string drop_report =
    "font.txt:18:1: warning: header ':43' comes after only 7 of the 8 rows of glyph ':42' (line 10): dotasm drops "
    "that glyph [-Wdropped-glyph]\n"
    " 18 | :43\n"
    "    | ^\n";
// This follows from the drop: with ':42' gone, ':43' is the second block, where code order from
// 0x41 would make it the third. The column is 2 because the code begins after the colon. Switching
// off dropped-glyph does not silence this warning.
const std::string gap_report =
    "font.txt:18:2: warning: no glyph for 0x42 between ':41' (line 1) and this one: ANK8H.FNT has no index, so this "
    "glyph sits 1 place before its code's place in the table, as do the glyphs after it that follow in code order "
    "[-Wmissing-code]\n"
    " 18 | :43\n"
    "    |  ^\n";
const std::string ctrl_z_report =
    "font.txt:27:1: warning: a Ctrl-Z ends the input here: dotasm never reads the 5 bytes after it "
    "[-Wafter-ctrl-z]\n"
    " 27 | \n"
    "    | ^\n";
// The parts stand in the order of their lines: 3, 18, 18, 27. Objects at namespace scope are
// initialised in the order of their definitions, so this sum must stay below its four parts.
const std::string faulty_report = shifted_report + drop_report + gap_report + ctrl_z_report;

std::string as_errors(std::string report)
{
    // The text searched for is 11 characters long. Its replacement does not contain it, so each
    // pass leaves one match fewer and the loop ends. The '[-W...]' tags keep their names under
    // --werror.
    for (std::size_t at; (at = report.find(": warning: ")) != std::string::npos;)
        report.replace(at, 11, ": error: ");
    return report;
}

// The help screen's zero with one ASCII space before row 1.
std::string zero_with_shifted_row()
{
    std::string font = glyph_of_code(0x30);
    // The inner search finds the end of the header line, the outer one the end of row 0; 2 more
    // bytes lead to the start of row 1. That row's first dot is in cell 2, so the added space
    // moves it from column 3 to column 4.
    std::size_t row_1 = font.find("\r\n", font.find("\r\n") + 2) + 2;
    return font.insert(row_1, " ");
}

TEST(DotfontCheck, SampleFontIsClean)
{
    scratch_dir dir;
    run_result run = dotfont(dir, {"check", sample_path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(run.errors, "");
    // Unlike dotasm, which writes ANK8H.FNT into its working directory, check must leave no file
    // there.
    EXPECT_EQ(list_dir(dir.work()), std::vector<std::string>{});
}

TEST(DotfontCheck, ReportsOnStandardErrorAsCompilersDo)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), faulty_font);
    run_result run = dotfont(dir, {"check", "font.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, "");
    // Comparing the whole stream also fixes the order of the reports and rules out the summary
    // line that a terminal gets.
    EXPECT_EQ(run.errors, faulty_report);
}

// Equivalent spellings of each option give the same output.
TEST(DotfontCheck, OptionsInTheirSpellings)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), faulty_font);
    const std::string only_drop = drop_report + gap_report;
    const struct {
        std::vector<std::string> args;
        int status;
        std::string errors;
    } cases[] = {
        {{"check", "-W", "no-shifted-dot", "-Wno-after-ctrl-z", "font.txt"}, 1, only_drop},
        {{"check", "-Wno-shifted-dot", "--", "font.txt", "-W", "no-after-ctrl-z"},
         2,
         only_drop + ctrl_z_report +
             "dotfont: -W: No such file or directory\ndotfont: no-after-ctrl-z: No such file or directory\n"},
        {{"check", "-Wno-shifted-dot", "-Wno-after-ctrl-z", "-Wno-dropped-glyph", "-W", "no-missing-code", "font.txt"},
         0,
         ""},
        {{"check", "-Wno-shifted-dot", "-Wno-after-ctrl-z", "-Wno-dropped-glyph", "-Wdropped-glyph", "font.txt"},
         1,
         only_drop},
        {{"check", "--werror", "font.txt"}, 1, as_errors(faulty_report)},
        {{"check", "-Werror", "font.txt"}, 1, as_errors(faulty_report)},
        {{"check", "--quiet", "font.txt"}, 1, ""},
        {{"check", "-q", "font.txt", sample_path}, 1, ""},
        {{"check", "-q", sample_path}, 0, ""},
    };
    for (const auto &c : cases) {
        run_result run = dotfont(dir, c.args);
        // The third argument labels a failure, so each case needs at least three.
        EXPECT_EQ(run.status, c.status) << c.args[2];
        EXPECT_EQ(run.errors, c.errors) << c.args[2];
        EXPECT_EQ(run.console, "");
    }
}

// Status 2 outranks 1: 'nofile.txt font.txt' prints the error, goes on to the full report of the
// second file, and still ends with 2. --quiet silences diagnostics but not the message about a
// missing file.
TEST(DotfontCheck, UnreadableFilesAndUsageErrors)
{
    scratch_dir dir;
    // On Linux a directory can be opened for reading and fails only when it is read, so this takes
    // another path than a missing file.
    std::filesystem::create_directory(dir.in_work("sub"));
    write_file(dir.in_work("font.txt"), faulty_font);
    const struct {
        std::vector<std::string> args;
        std::string errors;
    } cases[] = {
        {{"check", "nofile.txt"}, "dotfont: nofile.txt: No such file or directory\n"},
        {{"check", "sub"}, "dotfont: sub: Is a directory\n"},
        {{"check", "-q", "nofile.txt"}, "dotfont: nofile.txt: No such file or directory\n"},
        {{"check", "nofile.txt", "font.txt"}, "dotfont: nofile.txt: No such file or directory\n" + faulty_report},
        {{"check"}, "dotfont check: no font source given\nTry 'dotfont check --help'.\n"},
        {{"check", "-Wno-such", "font.txt"},
         "dotfont check: no diagnostics are named 'no-such'\nTry 'dotfont check --help'.\n"},
        {{"check", "--frobnicate", "font.txt"},
         "dotfont check: unknown option '--frobnicate'\nTry 'dotfont check --help'.\n"},
        {{"check", "-W"}, "dotfont check: option '-W' needs a value\nTry 'dotfont check --help'.\n"},
        {{"check", "--quiet=yes", "font.txt"},
         "dotfont check: option '--quiet' takes no value\nTry 'dotfont check --help'.\n"},
        {{}, "dotfont: a subcommand is needed: dotfont SUBCOMMAND [options] FILE...\nTry 'dotfont --help'.\n"},
        {{"frobnicate"}, "dotfont: 'frobnicate' is not a subcommand\nTry 'dotfont --help'.\n"},
        {{"list"}, "dotfont list: no font source given\nTry 'dotfont list --help'.\n"},
        {{"list", "font.txt", "font.txt"}, "dotfont list: one font source only\nTry 'dotfont list --help'.\n"},
        {{"list", "nofile.txt"}, "dotfont: nofile.txt: No such file or directory\n"},
    };
    for (const auto &c : cases) {
        run_result run = dotfont(dir, c.args);
        // One case has no arguments at all, and back() on an empty vector is undefined.
        EXPECT_EQ(run.status, 2) << (c.args.empty() ? "" : c.args.back());
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.console, "");
    }
}

TEST(DotfontCheck, StandardInputIsDash)
{
    scratch_dir dir;
    run_result run = run_dotasm(dir, {.args = {"check", "-"}, .stdin_pipe = faulty_font, .program = DOTFONT_BINARY});
    EXPECT_EQ(run.status, 1);
    std::string expected = faulty_report;
    // The colon is searched for but not replaced, since only the 8 characters of the name go:
    // 'font.txt:3:4' becomes '-:3:4'. The result no longer matches, which ends the loop.
    for (std::size_t at; (at = expected.find("font.txt:")) != std::string::npos;)
        expected.replace(at, 8, "-");
    EXPECT_EQ(run.errors, expected);
}

TEST(Dotfont, HelpAndVersion)
{
    scratch_dir dir;
    run_result main_help = dotfont(dir, {"--help"});
    EXPECT_EQ(main_help.status, 0);
    EXPECT_TRUE(main_help.console.starts_with("Usage: dotfont SUBCOMMAND [options] FILE...\n"));
    EXPECT_NE(main_help.console.find("\n  check "), std::string::npos);
    EXPECT_NE(main_help.console.find("\n  list "), std::string::npos);
    EXPECT_EQ(dotfont(dir, {"help"}).console, main_help.console);
    for (const char *subcommand : {"check", "list"}) {
        run_result help = dotfont(dir, {subcommand, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.console.starts_with("Usage: dotfont " + std::string(subcommand) + " ")) << help.console;
        EXPECT_EQ(dotfont(dir, {"help", subcommand}).console, help.console);
        EXPECT_EQ(help.errors, "");
    }
    run_result version = dotfont(dir, {"--version"});
    EXPECT_EQ(version.status, 0);
    // The macro is joined to the literals beside it at compile time, so the build must define it
    // as a quoted string.
    EXPECT_EQ(version.console, "dotfont " DOTFONT_VERSION "\n");
}

// Every subcommand's command line goes through one parser: where an option
// stands, how its value is given and what "--" and --help do are the same
// for all of them.
TEST(Dotfont, EverySubcommandReadsItsCommandLineByTheSameRules)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), faulty_font);
    // The expected help is taken from the program itself: the cases check that the same text comes
    // wherever --help stands, not what it says.
    const std::string list_help = dotfont(dir, {"list", "--help"}).console;
    const std::string show_help = dotfont(dir, {"show", "--help"}).console;
    const struct {
        std::vector<std::string> args;
        int status;
        std::string console, errors;
    } cases[] = {
        // --help wherever it stands, and alone in what it does
        {{"list", "font.txt", "--help"}, 0, list_help, ""},
        {{"show", "--style=ascii", "--help", "nofile.txt"}, 0, show_help, ""},
        // the first fault ends the run, in command-line order
        {{"show", "--help", "--style=round"}, 0, show_help, ""},
        {{"show", "--style=round", "--help"},
         2,
         "",
         "dotfont show: no style is named 'round': blocks, wide or ascii\nTry 'dotfont show --help'.\n"},
        // after "--" every argument is an operand, and the value of an option
        // is the next argument, whatever it looks like
        {{"list", "--", "--help"}, 2, "", "dotfont: --help: No such file or directory\n"},
        {{"show", "--text", "--help", "font.txt", "41"},
         2,
         "",
         "dotfont show: CODE and --text do not go together\nTry 'dotfont show --help'.\n"},
        // short options grouped, a value joined to its option; no long option
        // is known by its first letters
        {{"check", "-qWerror", "font.txt"}, 1, "", ""},
        {{"check", "-qWno-error=shifted-dot", "-Wfrobnicate", "font.txt"},
         2,
         "",
         "dotfont check: no diagnostics are named 'frobnicate'\nTry 'dotfont check --help'.\n"},
        {{"check", "-qx", "font.txt"}, 2, "", "dotfont check: unknown option '-x'\nTry 'dotfont check --help'.\n"},
        {{"list", "--hel"}, 2, "", "dotfont list: unknown option '--hel'\nTry 'dotfont list --help'.\n"},
        {{"show", "font.txt", "--style"},
         2,
         "",
         "dotfont show: option '--style' needs a value\nTry 'dotfont show --help'.\n"},
        {{"list", "--help=yes"}, 2, "", "dotfont list: option '--help' takes no value\nTry 'dotfont list --help'.\n"},
    };
    // In '-qWerror' the q takes no value, so W follows in the same group and takes the rest,
    // 'error', as its own: status 1 and nothing printed. For '-qx' the message names '-x', the
    // letter at fault, not the whole group.
    for (const auto &c : cases) {
        run_result run = dotfont(dir, c.args);
        std::string line;
        for (const std::string &arg : c.args)
            line += " " + arg;
        EXPECT_EQ(run.status, c.status) << line;
        EXPECT_EQ(run.console, c.console) << line;
        EXPECT_EQ(run.errors, c.errors) << line;
    }
}

TEST(DotfontList, OneLinePerGlyphOfAnk8hFnt)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), glyph_of_code(0x30) + ":31 one\r\n" + cells("..#.....") + "\r\n");
    // The second glyph has a header and a single row, so it is dropped and gets no line in the
    // list.
    run_result run = dotfont(dir, {"list", "font.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, "0 :30 1C 22 32 2A 26 22 1C 00\n");
    write_file(dir.in_work("font.txt"), faulty_font);
    // The leading number is the block's place in the table, so ':43' is 1 once ':42' is dropped.
    // The leftmost cell is the lowest bit: '..#.....' gives 04 and '.#...#..' gives 02 + 20 = 22.
    // Row 1 of ':41' reads 00 because both its dots straddle cells.
    EXPECT_EQ(dotfont(dir, {"list", "font.txt"}).console,
              "0 :41 04 00 22 3E 22 22 00 00\n1 :43 1C 22 32 2A 26 22 1C 00\n");
}

// On a terminal the quoted line is shown as dotasm shows it, UTF-8 under
// a UTF-8 locale, and a summary line ends each file's report.
TEST(DotfontCheck, TerminalGetsUtf8AndASummary)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), faulty_font);
    write_file(dir.in_work("clean.txt"), glyph_of_code(0x30));
    run_result run =
        run_on_terminal(dir, DOTFONT_BINARY, {"check", "-Wno-dropped-glyph", "font.txt", "clean.txt"}, "C.UTF-8");
    EXPECT_EQ(run.status, 1);
    // Only the report with '＠' is written anew in UTF-8; the other two are plain ASCII and serve
    // unchanged. With dropped-glyph off, 3 of the four warnings count, and the 2 glyphs are ':41'
    // and ':43'.
    EXPECT_EQ(run.console,
              "font.txt:3:4: warning: row 1 of glyph ':41' has a '＠' at column 4, which straddles cells 2 and 3: "
              "dotasm reads a clear dot; the ' ' at column 1 shifted the row by one byte (2 '＠' in this row straddle two "
              "cells) "
              "[-Wshifted-dot]\n"
              " 3 |  \u3000＠\u3000＠\u3000\u3000\u3000\u3000; 1\n"
              "   |    ^\n" +
                  gap_report + ctrl_z_report +
                  "font.txt: 2 glyphs, 3 warnings\n"
                  "clean.txt: 1 glyph, 0 warnings\n");
    // Under the C locale the font's bytes pass unconverted, so the redirected report serves again.
    // The summary now counts errors as well and keeps its 0 warnings.
    run_result plain = run_on_terminal(dir, DOTFONT_BINARY, {"check", "--werror", "font.txt"}, "C");
    EXPECT_EQ(plain.console, as_errors(faulty_report) + "font.txt: 2 glyphs, 4 errors, 0 warnings\n");
}

// A file name is shown as typed; only the font's text is converted.
TEST(DotfontCheck, FileNameOnATerminalIsShownAsTyped)
{
    scratch_dir dir;
    write_file(dir.in_work("フォント.txt"), zero_with_shifted_row());
    run_result run = run_on_terminal(dir, DOTFONT_BINARY, {"check", "フォント.txt", "無い.txt"}, "C.UTF-8");
    EXPECT_EQ(run.status, 2);
    // The name is UTF-8 already; converting it along with the font's text would garble it.
    EXPECT_TRUE(run.console.starts_with("フォント.txt:3:4: warning: row 1 of glyph ':30' has a '＠' at column 4"))
        << run.console;
    // The first file's summary must come before the error for the second, which gets no summary of
    // its own.
    EXPECT_TRUE(run.console.ends_with("フォント.txt: 1 glyph, 1 warning\n"
                                      "dotfont: 無い.txt: No such file or directory\n"))
        << run.console;
}

} // namespace
