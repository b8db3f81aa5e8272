// The console on a terminal: UTF-8 when the locale asks for it, Shift-JIS
// otherwise, and always Shift-JIS when redirected. ANK8H.FNT never changes.
#include "test_support.h"

#include <gtest/gtest.h>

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

converted convert_on_terminal(const char *lang)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), dos(source));
    run_result run = run_dotasm_on_terminal(dir, {"font.txt"}, lang);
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
    run_result run = run_dotasm_on_terminal(dir, {}, "C.UTF-8");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, dos(std::string(banner) + std::string(help_screen_utf8)));
}

TEST(Terminal, EchoIsUtf8OnAUtf8Terminal)
{
    converted terminal = convert_on_terminal("C.UTF-8");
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

TEST(Terminal, PlainLocaleTerminalGetsShiftJis)
{
    converted terminal = convert_on_terminal("C");
    converted redirected = convert_redirected();
    EXPECT_EQ(terminal.screen, redirected.screen);
    EXPECT_EQ(terminal.output, redirected.output);
}

} // namespace
