// SPDX-License-Identifier: MIT
// dotfont's text in the user's locale, end to end: the character set of
// every output, redirected and on a terminal, under locales made here with
// localedef; the columns of a diagnostic as a screen counts them, as Vim
// and Neovim land on them, and the problem matcher given for VS Code; the
// control bytes of a font or a file name shown as values, never sent to
// the terminal.
#include "font_text.h"
#include "test_locales.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

run_result dotfont(const scratch_dir &dir, std::vector<std::string> args, std::vector<std::string> environment = {})
{
    return run_dotasm(dir, {.args = std::move(args), .program = DOTFONT_BINARY, .environment = std::move(environment)});
}


// A glyph whose header has a remark in kanji, a backslash and a tilde
// (which some Shift-JIS tables take for a yen sign and an overline) and
// whose row 1 is shifted by a space, and a glyph dropped for want of rows,
// its header in kana.
const std::string japanese_font = sjis(":41 漢字\\~\r\n") + cells("..#.....") + "; 0\r\n " + cells(".#.#....") + "; 1\r\n" +
                                  glyph_of_code(0x41).substr(glyph_of_code(0x41).find("; 1\r\n") + 5) +
                                  sjis(":42 かな\r\n") + cells("..#.....") + "; 0\r\n" + glyph_of_code(0x43);

// A glyph of the given code whose row 1 is `row_1`, a whole line.
std::string glyph_with_row_1(int code, const std::string &row_1)
{
    std::string well_drawn = glyph_of_code(code);
    std::size_t row_1_at = well_drawn.find("; 0\r\n") + 5, row_2_at = well_drawn.find("; 1\r\n") + 5;
    return well_drawn.substr(0, row_1_at) + row_1 + "\r\n" + well_drawn.substr(row_2_at);
}

// The messages in English under a Japanese locale, whose character set
// alone these tests are about (translation_test.cpp has the language).
const std::string english_messages = "LC_MESSAGES=C";

struct locale_case {
    std::string what;
    std::vector<std::string> environment;
    const char *codeset; // of the text dotfont writes
    bool made_here;      // by localedef, under LOCPATH
};

std::vector<locale_case> locale_cases()
{
    std::string locpath = made_locales().locpath;
    return {
        {"C", {"LANG=C"}, "CP932", false},
        {"POSIX", {"LC_ALL=POSIX"}, "CP932", false},
        {"no locale set", {}, "CP932", false},
        {"C.UTF-8", {"LANG=C.UTF-8"}, "UTF-8", false},
        {"LC_CTYPE over LANG", {"LANG=C", "LC_CTYPE=C.UTF-8"}, "UTF-8", false},
        {"LC_ALL over both", {"LANG=C.UTF-8", "LC_CTYPE=C.UTF-8", "LC_ALL=C"}, "CP932", false},
        {"UTF-8 named but not installed", {"LANG=xx_YY.UTF-8"}, "UTF-8", false},
        {"Shift-JIS", {locpath, "LANG=ja_JP.SJIS", english_messages}, "CP932", true},
        {"EUC-JP", {locpath, "LANG=ja_JP.EUC-JP", english_messages}, "EUC-JP", true},
    };
}

// Every kind of text dotfont writes: diagnostics with their quoted lines,
// the list, glyphs drawn in '＠', a warning and a note of show, and help.
// FONT stands for the font's name, which is typed in the locale's
// character set.
const std::vector<std::vector<std::string>> commands = {
    {"check", "FONT"},
    {"list", "FONT"},
    {"show", "--style=wide", "FONT", "41", "99"},
    {"help", "show"},
    {"check", "--frobnicate"},
};

std::vector<std::string> with_name(std::vector<std::string> args, const std::string &name)
{
    for (std::string &arg : args)
        if (arg == "FONT")
            arg = name;
    return args;
}

// Under each locale, every output is the same text as under the C locale,
// which is Shift-JIS, in that locale's character set: the file name
// typed in it too, so that each line is in one encoding. The C locale's
// list line is checked here by hand, the rest by the other suites.
TEST(LocaleText, EveryOutputIsInTheLocalesCharacterSet)
{
    scratch_dir dir;
    const std::string name_utf8 = "フォント.txt";
    write_file(dir.in_work(sjis(name_utf8)), japanese_font);
    std::vector<run_result> in_c_locale;
    for (const auto &args : commands)
        in_c_locale.push_back(dotfont(dir, with_name(args, sjis(name_utf8)), {"LANG=C"}));
    EXPECT_EQ(in_c_locale[1].console, sjis("0 :41 漢字\\~ 04 00 32 2A 26 22 1C 00\n1 :43 1C 22 32 2A 26 22 1C 00\n"));
    bool locales_made = made_locales().made;
    ASSERT_TRUE(locales_made || !can_make_locales()) << "localedef failed";
    for (const locale_case &c : locale_cases()) {
        if (c.made_here && !locales_made) {
            std::printf("%s: not run, this system cannot make the locale\n", c.what.c_str());
            continue;
        }
        std::string name = recoded(sjis(name_utf8), "CP932", c.codeset);
        write_file(dir.in_work(name), japanese_font);
        for (std::size_t i = 0; i < commands.size(); i++) {
            run_result run = dotfont(dir, with_name(commands[i], name), c.environment);
            EXPECT_EQ(run.status, in_c_locale[i].status) << c.what << ": " << commands[i][0];
            EXPECT_EQ(run.console, recoded(in_c_locale[i].console, "CP932", c.codeset)) << c.what << ": " << commands[i][0];
            EXPECT_EQ(run.errors, recoded(in_c_locale[i].errors, "CP932", c.codeset)) << c.what << ": " << commands[i][0];
        }
        std::filesystem::remove(dir.in_work(name));
    }
}

// The characters of --text that a warning names are written as they were
// typed, in the locale's character set (the C locale takes them as UTF-8).
TEST(LocaleText, CharactersOfTheTextAreWrittenAsTyped)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), glyph_of_code(0x41));
    const std::string warnings_utf8 = "font.txt: warning: 'ア' (U+30A2) has no code on the device, which shows ASCII and "
                                      "half-width katakana: an empty box stands for it\n"
                                      "font.txt: warning: 'ｱ' needs the glyph ':B1', which the font lacks: an empty box "
                                      "stands for it\n";
    std::string locpath = made_locales().locpath;
    const struct {
        std::vector<std::string> environment;
        const char *typed_in;
        bool made_here;
    } cases[] = {
        {{"LANG=C"}, "UTF-8", false},
        {{"LANG=C.UTF-8"}, "UTF-8", false},
        {{locpath, "LANG=ja_JP.SJIS", english_messages}, "SHIFT_JIS", true},
        {{locpath, "LANG=ja_JP.EUC-JP", english_messages}, "EUC-JP", true},
    };
    for (const auto &c : cases) {
        if (c.made_here && !made_locales().made)
            continue; // EveryOutputIsInTheLocalesCharacterSet tells why
        run_result run = dotfont(dir, {"show", "--text=" + recoded("アｱA", "UTF-8", c.typed_in), "font.txt"}, c.environment);
        EXPECT_EQ(run.status, 1) << c.typed_in;
        EXPECT_EQ(run.errors, recoded(warnings_utf8, "UTF-8", c.typed_in)) << c.typed_in;
    }
}

// A character that the locale's character set cannot hold ('①' has no
// place in EUC-JP) is shown as one '?' a byte, which keeps the columns of
// the quoted line under its caret. A Shift-JIS locale takes the bytes as
// they are, code page 932's own characters such as '①' with them.
TEST(LocaleText, CharacterTheLocaleCannotHoldKeepsItsColumns)
{
    if (!made_locales().made)
        GTEST_SKIP() << "this system cannot make the locale";
    scratch_dir dir;
    write_file(dir.in_work("font.txt"),
               glyph_with_row_1(0x41, cells("..") + sjis("①") + cells(".....") + "; 1") + sjis(":42 ①\r\n"));
    const std::vector<std::string> euc_jp = {made_locales().locpath, "LC_ALL=ja_JP.EUC-JP"};
    EXPECT_EQ(dotfont(dir, {"list", "font.txt"}, euc_jp).console, "0 :41 1C 00 32 2A 26 22 1C 00\n");
    std::string check = dotfont(dir, {"check", "font.txt"}, euc_jp).errors;
    const std::string quoted = recoded(sjis("\u3000\u3000??\u3000\u3000\u3000\u3000\u3000; 1"), "CP932", "EUC-JP");
    EXPECT_NE(check.find("font.txt:3:5: warning: "), std::string::npos) << check;
    EXPECT_NE(check.find(" 3 | " + quoted + "\n   |     ^\n"), std::string::npos) << check;
    EXPECT_NE(check.find(" 10 | :42 ??\n"), std::string::npos) << check;
    const std::vector<std::string> shift_jis = {made_locales().locpath, "LANG=ja_JP.SJIS", english_messages};
    std::string in_c_locale = dotfont(dir, {"check", "font.txt"}, {"LANG=C"}).errors;
    EXPECT_NE(in_c_locale.find(sjis(" 10 | :42 ①\n")), std::string::npos) << in_c_locale;
    EXPECT_EQ(dotfont(dir, {"check", "font.txt"}, shift_jis).errors, in_c_locale);
}

// show draws in half blocks by default only on a terminal that shows
// Unicode: not on a pipe under a UTF-8 locale, nor on a terminal of
// another character set (EUC-JP here, named though not installed).
TEST(LocaleText, HalfBlocksAreTheDefaultOnAUnicodeTerminalAlone)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), japanese_font);
    auto first_glyph_line = [](const std::string &screen) {
        std::size_t start = screen.find('\n') + 1;
        return screen.substr(start, screen.find('\n', start) - start);
    };
    const std::string ascii = "..#.....", blocks = "  \u2580";
    EXPECT_EQ(first_glyph_line(dotfont(dir, {"show", "font.txt", "41"}, {"LANG=C.UTF-8"}).console), ascii);
    EXPECT_EQ(first_glyph_line(run_on_terminal(dir, DOTFONT_BINARY, {"show", "font.txt", "41"}, "C.UTF-8").console),
              blocks);
    EXPECT_EQ(first_glyph_line(run_on_terminal(dir, DOTFONT_BINARY, {"show", "font.txt", "41"}, "xx_YY.EUC-JP").console),
              ascii);
}

// UTF-8 written by hand: a list, the glyph and header of show, and a
// diagnostic with its quoted line, on a pipe.
TEST(LocaleText, Utf8LocaleGetsUtf8OnAPipe)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), japanese_font);
    EXPECT_EQ(dotfont(dir, {"list", "font.txt"}, {"LANG=C.UTF-8"}).console,
              "0 :41 漢字\\~ 04 00 32 2A 26 22 1C 00\n1 :43 1C 22 32 2A 26 22 1C 00\n");
    run_result show = dotfont(dir, {"show", "--style=wide", "font.txt", "41"}, {"LANG=C.UTF-8"});
    EXPECT_TRUE(show.console.starts_with(":41 漢字\\~\n"
                                         "\u3000\u3000＠\u3000\u3000\u3000\u3000\u3000\n"
                                         "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\n"))
        << show.console;
    EXPECT_TRUE(show.errors.starts_with("font.txt:10:1: note: ':42 かな' is not shown")) << show.errors;
    run_result check = dotfont(dir, {"check", "font.txt"}, {"LANG=C.UTF-8"});
    EXPECT_NE(check.errors.find(" 3 |  \u3000＠\u3000＠\u3000\u3000\u3000\u3000; 1\n"), std::string::npos)
        << check.errors;
}

// A terminal gets what a pipe gets; dotasm's console alone is converted
// on a terminal only, and stays Shift-JIS redirected whatever the locale.
TEST(LocaleText, TerminalGetsWhatAPipeGetsAndDotasmIsUnchanged)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), japanese_font);
    for (const char *lang : {"C.UTF-8", "C"})
        for (const std::vector<std::string> &args :
             std::vector<std::vector<std::string>>{{"help", "show"}, {"list", "font.txt"}}) {
            run_result on_terminal = run_on_terminal(dir, DOTFONT_BINARY, args, lang);
            EXPECT_EQ(on_terminal.console, dotfont(dir, args, {std::string("LANG=") + lang}).console)
                << lang << ": " << args[0];
        }
    run_result dotasm_in_c = run_dotasm(dir, {.args = {"font.txt"}, .environment = {"LANG=C"}});
    std::string ank8h = read_file(dir.in_work("ANK8H.FNT"));
    run_result dotasm_in_utf8 = run_dotasm(dir, {.args = {"font.txt"}, .environment = {"LANG=C.UTF-8"}});
    EXPECT_NE(dotasm_in_c.console.find(sjis("漢字")), std::string::npos);
    EXPECT_EQ(dotasm_in_utf8.console, dotasm_in_c.console);
    EXPECT_EQ(read_file(dir.in_work("ANK8H.FNT")), ank8h);
}

// Lines of every kind, each a glyph's row 1, and where a diagnostic points
// in it: at `fault_byte`, which is `column` on a screen (a tab to the
// next multiple of 8, a full-width character two, anything else one), the
// caret under it.
struct column_case {
    std::string what, row_1, kind;
    std::size_t fault_byte, column;
    std::string caret_line;
    bool vim_counts_so = true; // Vim shows a control byte as "^[", two columns
};

const std::vector<column_case> &column_cases()
{
    static const std::vector<column_case> cases = {
        {"a space", " " + cells(".#.#....") + "; 1", "shifted-dot", 3, 4, "   ^"},
        {"a half-width katakana", sjis("ｱ") + cells(".#.#....") + "; 1", "shifted-dot", 3, 4, "   ^"},
        {"a tab", "\t" + cells(".#.#....") + "; 1", "shifted-dot", 3, 11, "\t  ^"},
        {"a half-width katakana, a tab and a space", sjis("ｱ") + "\t " + cells(".#.#....") + "; 1", "shifted-dot", 5,
         12, " \t   ^"},
        {"a full-width katakana", cells("..") + sjis("ア") + cells(".....") + "; 1", "not-a-dot", 4, 5, "    ^"},
        {"a tab before the remark", cells(".#.#....") + "\t; 5", "row-remark", 19, 27,
         "                \t  ^"},
        {"an escape", "\x1b" + cells(".#.#....") + "; 1", "shifted-dot", 3, 4, "      ^", false},
    };
    return cases;
}

std::string column_font()
{
    std::string font;
    for (std::size_t i = 0; i < column_cases().size(); i++)
        font += glyph_with_row_1(0x41 + static_cast<int>(i), column_cases()[i].row_1);
    return font;
}

// Line `i` of glyph `i` of column_font().
long row_1_line(std::size_t i)
{
    return static_cast<long>(9 * i + 3);
}

// The diagnostic of that kind on that line: its first line, quoted line
// and caret line.
struct shown_diagnostic {
    std::string location, quoted, caret;
};

bool find_diagnostic(const std::string &report, long line, const std::string &kind, shown_diagnostic &found)
{
    std::string prefix = "font.txt:" + std::to_string(line) + ":";
    for (std::size_t at = 0; (at = report.find(prefix, at)) != std::string::npos; at++) {
        if (at > 0 && report[at - 1] != '\n')
            continue;
        std::size_t first_end = report.find('\n', at), quoted_end = report.find('\n', first_end + 1);
        std::size_t caret_end = report.find('\n', quoted_end + 1);
        std::string first = report.substr(at, first_end - at);
        if (!first.ends_with("[-W" + kind + "]"))
            continue;
        found.location = first.substr(0, first.find(": warning: "));
        found.quoted = report.substr(first_end + 1, quoted_end - first_end - 1);
        std::string caret_line = report.substr(quoted_end + 1, caret_end - quoted_end - 1);
        found.caret = caret_line.substr(caret_line.find(" | ") + 3);
        return true;
    }
    return false;
}

TEST(DiagnosticColumns, CountTheColumnsOfTheScreen)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), column_font());
    run_result run = dotfont(dir, {"check", "font.txt"});
    for (std::size_t i = 0; i < column_cases().size(); i++) {
        const column_case &c = column_cases()[i];
        shown_diagnostic d;
        ASSERT_TRUE(find_diagnostic(run.errors, row_1_line(i), c.kind, d)) << c.what << "\n" << run.errors;
        EXPECT_EQ(d.location, "font.txt:" + std::to_string(row_1_line(i)) + ":" + std::to_string(c.column)) << c.what;
        EXPECT_EQ(d.caret, c.caret_line) << c.what;
    }
}

// The characters of a Shift-JIS line before byte `offset`.
std::size_t characters_before(std::string_view line, std::size_t offset)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < offset; characters++) {
        auto byte = static_cast<unsigned char>(line[at]);
        at += (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC) ? 2 : 1;
    }
    return characters;
}

// Text of the man page as it reads: \e a backslash, \- a minus, "\ " a
// space.
std::string unescaped_roff(std::string_view line)
{
    std::string text;
    for (std::size_t at = 0; at < line.size(); at++) {
        if (line[at] != '\\' || at + 1 == line.size()) {
            text += line[at];
            continue;
        }
        char escaped = line[++at];
        text += escaped == 'e' ? '\\' : escaped;
    }
    return text;
}

// The lines of dotfont.1 that set Vim's options, as Vim takes them.
std::vector<std::string> documented_vim_settings()
{
    std::ifstream page(DOTASM_SOURCE_DIR "/dotfont/dotfont.1");
    std::vector<std::string> settings;
    for (std::string line; std::getline(page, line);)
        if (line.starts_with(":set "))
            settings.push_back(unescaped_roff(line.substr(1)));
    return settings;
}

// Vim and Neovim, with the settings dotfont.1 gives, take check's report
// as their quickfix list and land on the character at fault, at the
// column that check names.
TEST(DiagnosticColumns, VimLandsOnTheCharacterAtFault)
{
    std::vector<std::string> settings = documented_vim_settings();
    ASSERT_EQ(settings.size(), 2u) << "dotfont.1 gives fileencodings and errorformat";
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), column_font());
    write_file(dir.in_work("errors.txt"), dotfont(dir, {"check", "font.txt"}, {"LANG=C.UTF-8"}).errors);
    write_file(dir.in_work("landed.vim"),
               "let landed = []\n"
               "for entry in range(1, len(getqflist()))\n"
               "  execute 'cc' entry\n"
               "  let cell = strdisplaywidth(strpart(getline('.'), 0, col('.') - 1)) + 1\n"
               "  call add(landed, line('.') . ':' . charcol('.') . ':' . cell)\n"
               "endfor\n"
               "call writefile(landed, 'landed.txt')\n"
               "qall!\n");
    int editors = 0;
    for (const std::string_view name : {"vim", "nvim"}) {
        const std::string editor(name);
        if (std::system(("command -v " + editor + " >/dev/null").c_str()) != 0) {
            std::printf("%s: not run, it is not installed\n", editor.c_str());
            continue;
        }
        editors++;
        std::string command = "cd " + shell_quoted(dir.work()) + " && " + editor + " -u NONE -i NONE -N -es --cmd 'set encoding=utf-8'";
        for (const std::string &setting : settings)
            command += " -c '" + setting + "'";
        command += " -c 'cfile errors.txt' -S landed.vim </dev/null >editor.out 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_file(dir.in_work("editor.out"));
        std::string landed = "\n" + read_file(dir.in_work("landed.txt"));
        for (std::size_t i = 0; i < column_cases().size(); i++) {
            const column_case &c = column_cases()[i];
            std::string expected = "\n" + std::to_string(row_1_line(i)) + ":" +
                                   std::to_string(characters_before(c.row_1, c.fault_byte) + 1) + ":" +
                                   std::to_string(c.column) + "\n";
            EXPECT_EQ(landed.find(expected) != std::string::npos, c.vim_counts_so) << editor << ", " << c.what << ": " << landed;
        }
        std::filesystem::remove(dir.in_work("landed.txt"));
    }
    if (editors == 0)
        GTEST_SKIP() << "neither vim nor nvim on this system";
}

// A header as list shows it, written here by hand.
std::string visible_header(const std::string &header)
{
    std::string shown;
    for (char c : header) {
        char value[8];
        std::snprintf(value, sizeof value, "<%02x>", static_cast<unsigned char>(c));
        shown += static_cast<unsigned char>(c) < 0x20 || c == '\x7f' ? value : std::string(1, c);
    }
    return shown;
}

// The problem matcher of dotfont.1, as a JSON object.
std::string documented_problem_matcher()
{
    std::ifstream page(DOTASM_SOURCE_DIR "/dotfont/dotfont.1");
    std::string matcher;
    bool inside = false;
    for (std::string line; std::getline(page, line);) {
        inside = inside || line.starts_with("\"problemMatcher\": {");
        if (inside && line == ".fi")
            break;
        if (inside)
            matcher += unescaped_roff(line) + "\n";
    }
    return "{" + matcher + "}";
}

// The problem matcher that dotfont.1 gives for VS Code, read by the
// JavaScript engine that VS Code's is, takes every diagnostic of check with
// its file, line, severity and name, and nothing else.
TEST(DiagnosticColumns, VsCodeMatcherTakesEveryDiagnostic)
{
    if (std::system("command -v node >/dev/null") != 0)
        GTEST_SKIP() << "no node on this system";
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), column_font());
    std::string report = dotfont(dir, {"check", "font.txt"}, {"LANG=C.UTF-8"}).errors;
    write_file(dir.in_work("errors.txt"), report);
    write_file(dir.in_work("matcher.json"), documented_problem_matcher());
    write_file(dir.in_work("match.js"),
               "const fs = require('fs');\n"
               "const pattern = JSON.parse(fs.readFileSync('matcher.json', 'utf8')).problemMatcher.pattern;\n"
               "const regexp = new RegExp(pattern.regexp);\n"
               "const taken = [];\n"
               "for (const line of fs.readFileSync('errors.txt', 'utf8').split('\\n')) {\n"
               "  const m = regexp.exec(line);\n"
               "  if (m && m[pattern.message])\n"
               "    taken.push([m[pattern.file], m[pattern.line], m[pattern.severity], m[pattern.code]].join(' '));\n"
               "}\n"
               "fs.writeFileSync('taken.txt', taken.join('\\n') + '\\n');\n");
    std::string command = "cd " + shell_quoted(dir.work()) + " && node match.js >node.out 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file(dir.in_work("node.out"));
    std::string expected;
    for (std::size_t at = 0; (at = report.find("font.txt:", at)) != std::string::npos; at++) {
        std::size_t line_end = report.find(':', at + 9), name_at = report.find("[-W", at);
        expected += "font.txt " + report.substr(at + 9, line_end - at - 9) + " warning " +
                    report.substr(name_at + 3, report.find(']', name_at) - name_at - 3) + "\n";
    }
    EXPECT_EQ(read_file(dir.in_work("taken.txt")), expected);
    EXPECT_GE(std::count(expected.begin(), expected.end(), '\n'), static_cast<long>(column_cases().size()));
}

// Whether `text` holds a control byte that is not a line feed, nor a tab
// where tabs are kept.
bool has_raw_control_byte(std::string_view text, bool tabs_kept)
{
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 || byte == 0x7F) && c != '\n' && !(c == '\t' && tabs_kept))
            return true;
    }
    return false;
}

// Each control byte in a header and before a row's cells, as list, show
// and check show it: as its value, redirected and on a terminal alike;
// a tab stays a tab only in check's quoted line, under which the caret
// line repeats it.
TEST(ControlBytes, AreShownAsTheirValues)
{
    scratch_dir dir;
    for (char byte : {'\x01', '\x07', '\x08', '\t', '\x0b', '\x0c', '\x1b', '\x7f'}) {
        char value[8];
        std::snprintf(value, sizeof value, "<%02x>", static_cast<unsigned char>(byte));
        const std::string shown = value, what = "byte " + shown;
        const std::string header = ":41" + std::string(1, byte) + "[31m", row_1 = byte + cells(".#.#....") + "; 1";
        write_file(dir.in_work("font.txt"), header + glyph_with_row_1(0x41, row_1).substr(3));
        EXPECT_EQ(dotfont(dir, {"list", "font.txt"}).console, "0 " + visible_header(header) + " 1C 00 32 2A 26 22 1C 00\n")
            << what;
        std::string show = dotfont(dir, {"show", "font.txt"}).console;
        EXPECT_EQ(show.substr(0, show.find('\n')), ":41" + shown + "[") << what;
        std::string check = dotfont(dir, {"check", "font.txt"}).errors;
        const std::string quoted_row = byte == '\t' ? row_1 : shown + row_1.substr(1);
        EXPECT_NE(check.find(" 3 | " + quoted_row + "\n"), std::string::npos) << what << "\n" << check;
        if (byte != '\t') { // a code and a tab after it make a good header
            EXPECT_NE(check.find(" 1 | " + visible_header(header) + "\n"), std::string::npos) << what << "\n" << check;
        }
        for (const char *lang : {"C.UTF-8", "C"})
            for (const char *subcommand : {"list", "show", "check"}) {
                bool is_check = std::string_view(subcommand) == "check";
                run_result redirected = dotfont(dir, {subcommand, "font.txt"}, {std::string("LANG=") + lang});
                std::string screen = run_on_terminal(dir, DOTFONT_BINARY, {subcommand, "font.txt"}, lang).console;
                for (const std::string &output : {redirected.console + redirected.errors, screen}) {
                    EXPECT_FALSE(has_raw_control_byte(output, is_check))
                        << what << ": " << subcommand << " under " << lang << "\n" << output;
                    if (!(is_check && byte == '\t')) {
                        EXPECT_NE(output.find(shown), std::string::npos) << what << ": " << subcommand << "\n" << output;
                    }
                }
            }
    }
}

// A file name's control bytes are shown as a font's are: a name, as a
// font, may come from anywhere.
TEST(ControlBytes, OfAFileNameAreShownAsTheirValues)
{
    scratch_dir dir;
    write_file(dir.in_work("font\x1b]0;title\a.txt"), glyph_with_row_1(0x41, " " + cells(".#.#....") + "; 1"));
    run_result check = dotfont(dir, {"check", "font\x1b]0;title\a.txt", "missing\x1b[2J.txt"});
    EXPECT_TRUE(check.errors.starts_with("font<1b>]0;title<07>.txt:3:4: warning: ")) << check.errors;
    EXPECT_TRUE(check.errors.ends_with("dotfont: missing<1b>[2J.txt: No such file or directory\n")) << check.errors;
    EXPECT_FALSE(has_raw_control_byte(check.errors, false)) << check.errors;
}

} // namespace
