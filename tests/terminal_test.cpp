// SPDX-License-Identifier: MIT
// The console on a terminal: UTF-8 when the locale asks for it, Shift-JIS
// otherwise, and always Shift-JIS when redirected. ANK8H.FNT never changes.
#include "test_support.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A glyph whose rows hold '＠', half-width katakana and bytes that are not
// Shift-JIS: a lone 0x80 and 0xA0, a lead byte before a space, and a lead
// byte at the end of its line.
const std::string source = ":41\n" + cells("..###...") + "; 0\n" + "\xB1\xB2\xB3" + cells("#######") + "; 1\n" +
                           "\x80\xA0" + cells("#######") + "; 2\n" + "\x81 " + cells("#######") + "; 3\n" +
                           cells("#######") + "\x81\n" + cells("########") + "; 5\n" + cells("########") + "; 6\n" +
                           cells("........") + "; 7\n";

const std::string screen_utf8 = dos(std::string(banner) +
                                    "\033[34m:41\n\033[m"
                                    "\033[34m\u3000\u3000＠＠＠\u3000\u3000\u3000; 0\n\033[m"
                                    "\033[34mｱｲｳ＠＠＠＠＠＠＠; 1\n\033[m"
                                    "\033[34m\uFFFD\uFFFD＠＠＠＠＠＠＠; 2\n\033[m"
                                    "\033[34m\uFFFD ＠＠＠＠＠＠＠; 3\n\033[m"
                                    "\033[34m＠＠＠＠＠＠＠\uFFFD\n\033[m"
                                    "\033[34m＠＠＠＠＠＠＠＠; 5\n\033[m"
                                    "\033[34m＠＠＠＠＠＠＠＠; 6\n\033[m"
                                    "\033[34m\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000; 7\n\033[m");

struct converted {
    std::string screen, output;
};

converted convert_on_terminal(locale_variables locale)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), dos(source));
    run_result run = run_dotasm_on_terminal(dir, {"font.txt"}, locale);
    EXPECT_EQ(run.status, 0);
    return {run.console, read_file(dir.in_work("ANK8H.FNT"))};
}

converted convert_redirected()
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), dos(source));
    run_result run = run_dotasm(dir, {.args = {"font.txt"}});
    EXPECT_EQ(run.status, 0);
    return {run.console, read_file(dir.in_work("ANK8H.FNT"))};
}

TEST(Terminal, HelpScreenIsUtf8OnAUtf8Terminal)
{
    scratch_dir dir;
    run_result run = run_dotasm_on_terminal(dir, {}, {.lang = "C.UTF-8"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, dos(std::string(banner) + std::string(help_screen_utf8)));
}

TEST(Terminal, EchoIsUtf8OnAUtf8Terminal)
{
    converted terminal = convert_on_terminal({.lang = "C.UTF-8"});
    EXPECT_EQ(terminal.screen, screen_utf8);
    EXPECT_EQ(terminal.output, convert_redirected().output);
}

TEST(Terminal, RedirectedConsoleStaysShiftJis)
{
    converted redirected = convert_redirected();
    std::vector<std::string> lines;
    for (std::size_t at = 0, lf; (lf = source.find('\n', at)) != std::string::npos; at = lf + 1)
        lines.push_back(source.substr(at, lf + 1 - at));
    EXPECT_EQ(redirected.screen, dos(std::string(banner) + echo(lines)));
}

// A locale that is not installed still tells the terminal's character set
// by its name.
TEST(Terminal, MissingLocaleIsJudgedByItsName)
{
    const std::string redirected = convert_redirected().screen;
    const struct {
        const char *lang;
        bool utf8;
    } cases[] = {
        {"xx_YY.UTF-8", true},
        {"xx_YY.utf8", true},
        {"xx_YY.UTF-8@euro", true},
        {"xx_YY.ISO-8859-1", false},
        {"xx_YY", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(convert_on_terminal({.lang = c.lang}).screen, c.utf8 ? screen_utf8 : redirected) << c.lang;
}

// LC_ALL comes before LC_CTYPE, which comes before LANG, and an empty one
// counts as unset: for installed locales, which the system chooses, and for
// missing ones, judged by their names.
TEST(Terminal, LocaleVariablesAreTakenInTheirOrder)
{
    const std::string redirected = convert_redirected().screen;
    const struct {
        locale_variables locale;
        bool utf8;
    } cases[] = {
        {{.lang = "xx_YY.ISO-8859-1", .lc_all = "xx_YY.UTF-8"}, true},
        {{.lang = "xx_YY.UTF-8", .lc_all = "xx_YY.ISO-8859-1"}, false},
        {{.lang = "xx_YY.ISO-8859-1", .lc_ctype = "xx_YY.UTF-8"}, true},
        {{.lang = "xx_YY.UTF-8", .lc_ctype = "xx_YY"}, false},
        {{.lc_ctype = "xx_YY.UTF-8", .lc_all = "xx_YY"}, false},
        {{.lang = "xx_YY.UTF-8", .lc_ctype = "", .lc_all = ""}, true},
        {{.lang = "C", .lc_all = "C.UTF-8"}, true},
        {{.lang = "C.UTF-8", .lc_all = "C"}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(convert_on_terminal(cases[i].locale).screen, cases[i].utf8 ? screen_utf8 : redirected) << "case " << i;
}

// A file name is already in the terminal's encoding: shown as typed.
TEST(Terminal, FileNameInAMessageIsShownAsTyped)
{
    scratch_dir dir;
    run_result run = run_dotasm_on_terminal(dir, {"フォント.txt"}, {.lang = "C.UTF-8"});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.console, dos(std::string(banner) + message("file not found フォント.txt")));
}

// Interrupted in the middle of a long echoed line, the run puts the
// terminal back to its default colour and ends by the same signal;
// ANK8H.FNT is left without its end marker.
TEST(Terminal, InterruptRestoresTheDefaultColour)
{
    const std::string row(20 << 20, 'x');
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), zero_source + ":31\r\n" + row + "\r\n");
        const std::string start = dos(std::string(banner) + echo(zero_lines) + echo({":31\n"})) + "\033[34m";
        run_result run = run_dotasm_on_terminal(dir, {"font.txt"}, {.lang = "C"}, {signal_number, start.size() + 4096});
        EXPECT_EQ(run.signal, signal_number);
        ASSERT_GT(run.console.size(), start.size() + 3);
        EXPECT_EQ(run.console.substr(0, start.size()), start);
        EXPECT_EQ(run.console.substr(run.console.size() - 3), "\033[m") << "signal " << signal_number;
        EXPECT_EQ(run.console.find_first_not_of('x', start.size()), run.console.size() - 3);
        EXPECT_EQ(read_file(dir.in_work("ANK8H.FNT")).find('\x1A'), std::string::npos);
    }
}

// A terminal that takes no output, stopped as with Ctrl-S or full with
// nobody reading it, cannot hold an interrupted run: the colour reset is
// given up, and the run ends by the signal at once, not when the terminal
// takes output again.
TEST(Terminal, InterruptEndsTheRunOnAStalledTerminal)
{
    const std::string row(20 << 20, 'x');
    for (terminal_stall stall : {terminal_stall::stopped, terminal_stall::full}) {
        for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
            scratch_dir dir;
            write_file(dir.in_work("font.txt"), zero_source + ":31\r\n" + row + "\r\n");
            const interruption stalled = {.signal = signal_number, .after_bytes = 4096, .stall = stall};
            run_result run = run_dotasm_on_terminal(dir, {"font.txt"}, {.lang = "C"}, stalled, 10);
            const bool stopped = stall == terminal_stall::stopped;
            EXPECT_FALSE(run.timed_out) << (stopped ? "stopped" : "full") << ", signal " << signal_number;
            EXPECT_EQ(run.signal, signal_number);
        }
    }
}

// The console is written when the run would wait, not a line at a time:
// what came before is on the screen while the run waits, here for a FIFO
// that nobody opens for writing yet, where the banner must show, and for
// one whose writer gives one glyph and then nothing, and never ends it.
TEST(Terminal, ScreenIsWrittenWhileTheRunWaits)
{
    for (bool writer_gives_a_glyph : {false, true}) {
        scratch_dir dir;
        const std::string fifo = dir.in_work("font.txt");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        int writer = -1;
        std::string shown = dos(std::string(banner));
        if (writer_gives_a_glyph) {
            writer = open(fifo.c_str(), O_RDWR); // both ends: the open does not wait for a reader
            ASSERT_GE(writer, 0);
            ASSERT_EQ(write(writer, zero_source.data(), zero_source.size()), static_cast<ssize_t>(zero_source.size()));
            shown += dos(echo(zero_lines));
        }
        run_result run = run_dotasm_on_terminal(dir, {"font.txt"}, {.lang = "C"}, {SIGTERM, shown.size()}, 10);
        if (writer >= 0)
            close(writer);
        EXPECT_EQ(run.signal, SIGTERM);
        EXPECT_EQ(run.console.substr(0, shown.size()), shown) << (writer_gives_a_glyph ? "a glyph given" : "no writer");
    }
}

TEST(Terminal, PlainLocaleTerminalGetsShiftJis)
{
    converted terminal = convert_on_terminal({.lang = "C"});
    converted redirected = convert_redirected();
    EXPECT_EQ(terminal.screen, redirected.screen);
    EXPECT_EQ(terminal.output, redirected.output);
}

} // namespace
