// SPDX-License-Identifier: MIT
// dotfont in the user's language, end to end: Japanese under a Japanese
// locale however it is named (LANG, LC_MESSAGES, LANGUAGE), in the
// locale's character set; English, byte for byte the C locale's, under the
// C locale and an English one; and the framing of a diagnostic that editors
// parse the same in both.
#include "font_text.h"
#include "test_locales.h"
#include "test_support.h"
#include "text/decimal_text.h"
#include "text/translation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iconv.h>
#include <limits>
#include <regex>
#include <set>

#if !defined(_WIN32)
#include <libintl.h>
#endif

namespace {

run_result dotfont(const scratch_dir &dir, std::vector<std::string> args, std::vector<std::string> environment)
{
    return run_dotasm(dir, {.args = std::move(args), .program = DOTFONT_BINARY, .environment = std::move(environment)});
}

bool valid_utf8(std::string_view text)
{
    iconv_t cd = iconv_open("UTF-8", "UTF-8");
    std::string in(text), out(text.size() + 1, '\0');
    char *from = in.data(), *to = out.data();
    std::size_t from_left = in.size(), to_left = out.size();
    bool valid = iconv(cd, &from, &from_left, &to, &to_left) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    return valid;
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end;
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Whether UTF-8 text holds a kana or a kanji.
bool has_japanese(std::string_view utf8)
{
    return std::regex_search(std::string(utf8), std::regex("\xE3[\x81-\x83]|[\xE4-\xE9][\x80-\xBF]"));
}

// The runs whose every text is asked for in both languages: each kind of
// text a person reads.
struct command_case {
    std::string what;
    std::vector<std::string> args;
    bool dotfonts_words = true; // false: the C library's reason alone, which it may not translate
};

#ifdef DOTFONT_HAS_IMPORT
constexpr bool has_import = true;
#else
constexpr bool has_import = false;
#endif
#ifdef DOTFONT_HAS_EDIT
constexpr bool has_edit = true;
#else
constexpr bool has_edit = false;
#endif

// The subcommands of this build, each with its help.
std::vector<std::string> subcommands()
{
    std::vector<std::string> names = {"check", "list", "show", "sheet"};
    if (has_edit)
        names.push_back("edit");
    if (has_import)
        names.insert(names.end(), {"import", "export", "new", "diff"});
    return names;
}

std::vector<command_case> command_cases()
{
    std::vector<command_case> cases = {
        {"main help", {"--help"}},
        {"a usage error", {"check", "--frobnicate"}},
        {"no subcommand", {}},
        {"a check diagnostic", {"check", "font.txt"}},
        {"a show warning and note", {"show", "font.txt", "41", "99"}},
        {"a file that is not there", {"check", "absent.txt"}, false},
    };
    for (const std::string &name : subcommands())
        cases.push_back({name + "'s help", {name, "--help"}});
    if (has_import)
        cases.push_back({"an import warning", {"import", "font.hex", "-o", "imported.txt"}});
    return cases;
}

// A glyph with a circle for a dot, and one dropped for want of rows.
const std::string faulty_font =
    glyph(":41", {"..#.....", "..#.....", ".#.#....", ".#.#....", "#...#...", "#####...", "#...#...", "........"}) +
    sjis(":42\r\n") + cells("..#.....") + sjis("○") + "; 0\r\n" + glyph_of_code(0x43);

void write_fixtures(const scratch_dir &dir)
{
    write_file(dir.in_work("font.txt"), faulty_font);
    write_file(dir.in_work("font.hex"), "0041:3C4242427E424200\n");
}

struct run_texts {
    int status;
    std::string console, errors;
    bool operator==(const run_texts &) const = default;
};

void PrintTo(const run_texts &texts, std::ostream *out)
{
    *out << "status " << texts.status << ", output:\n" << texts.console << "errors:\n" << texts.errors;
}

std::vector<run_texts> run_all(const scratch_dir &dir, const std::vector<std::string> &environment)
{
    std::vector<run_texts> texts;
    for (const command_case &c : command_cases()) {
        run_result run = dotfont(dir, c.args, environment);
        texts.push_back({run.status, run.console, run.errors});
    }
    return texts;
}

class Translation : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(made_locales().made || !can_make_locales()) << "localedef failed";
        if (!made_locales().made)
            GTEST_SKIP() << "this system cannot make the locales (localedef and Debian's locales package)";
        write_fixtures(dir);
    }
    std::vector<std::string> in(std::vector<std::string> environment) const
    {
        environment.push_back(made_locales().locpath);
        return environment;
    }
    scratch_dir dir;
};

// Under ja_JP.UTF-8 every text of the cases is Japanese, valid UTF-8; the
// same bytes however the language is named; and the same text in
// Shift-JIS and EUC-JP under those locales.
TEST_F(Translation, JapaneseLocaleGetsJapaneseInItsCharacterSet)
{
    std::vector<run_texts> english = run_all(dir, {"LANG=C"});
    std::vector<run_texts> japanese = run_all(dir, in({"LANG=ja_JP.UTF-8"}));
    std::vector<command_case> cases = command_cases();
    for (std::size_t i = 0; i < cases.size(); i++) {
        const run_texts &ja = japanese[i], &en = english[i];
        EXPECT_EQ(ja.status, en.status) << cases[i].what;
        std::string text = ja.console + ja.errors;
        EXPECT_TRUE(valid_utf8(text)) << cases[i].what << ":\n" << text;
        if (cases[i].dotfonts_words) {
            EXPECT_TRUE(has_japanese(text)) << cases[i].what << ":\n" << text;
            EXPECT_NE(text, en.console + en.errors) << cases[i].what;
        } else { // translated or not, none of it lost to the C locale's ASCII
            EXPECT_EQ(text.find('?'), std::string::npos) << cases[i].what << ":\n" << text;
        }
    }
    const std::vector<std::vector<std::string>> same_in_utf8 = {
        {"LANG=C.UTF-8", "LANGUAGE=ja"},          // glibc heeds LANGUAGE under C.UTF-8, unlike under C
        {"LANG=C.UTF-8", "LC_MESSAGES=ja_JP.UTF-8"},
        {"LANG=en_US.UTF-8", "LANGUAGE=ja:en"},
        {"LC_ALL=ja_JP.UTF-8", "LANG=C"},
    };
    for (const auto &environment : same_in_utf8)
        EXPECT_EQ(run_all(dir, in(environment)), japanese) << environment[0] << " " << environment[1];
    for (const auto &[locale, codeset] : {std::pair{"ja_JP.SJIS", "CP932"}, std::pair{"ja_JP.EUC-JP", "EUC-JP"}}) {
        std::vector<run_texts> recoded_japanese = japanese;
        for (run_texts &texts : recoded_japanese) {
            texts.console = recoded(texts.console, "UTF-8", codeset);
            texts.errors = recoded(texts.errors, "UTF-8", codeset);
        }
        EXPECT_EQ(run_all(dir, in({std::string("LANG=") + locale})), recoded_japanese) << locale;
    }
}

// Under the C locale, English locales and those without a catalogue, the
// texts are the C locale's English byte for byte, which the other suites
// pin, in the locale's character set; LANGUAGE=ja changes nothing under the
// C locale.
TEST_F(Translation, OtherLocalesGetTheEnglishOfTheCLocale)
{
    std::vector<run_texts> english = run_all(dir, {});
    EXPECT_EQ(english[0].console.substr(0, 44), "Usage: dotfont SUBCOMMAND [options] FILE...\n");
    const struct {
        std::vector<std::string> environment;
        const char *codeset;
    } cases[] = {
        {{"LANG=C"}, "CP932"},
        {{"LC_ALL=POSIX"}, "CP932"},
        {{"LANG=C", "LANGUAGE=ja"}, "CP932"},
        {{"LANG=en_US.UTF-8"}, "UTF-8"},
        {{"LANG=C.UTF-8"}, "UTF-8"},
        {{"LANG=ja_JP.UTF-8", "LC_MESSAGES=C"}, "UTF-8"},
        {{"LANG=fr_FR.UTF-8"}, "UTF-8"},
        {{"LANG=en_US.UTF-8", "LANGUAGE=en"}, "UTF-8"},
    };
    for (const auto &c : cases) {
        std::vector<run_texts> expected = english;
        for (run_texts &texts : expected) {
            texts.console = recoded(texts.console, "CP932", c.codeset);
            texts.errors = recoded(texts.errors, "CP932", c.codeset);
        }
        EXPECT_EQ(run_all(dir, in(c.environment)), expected) << c.environment[0];
    }
}

// Each subcommand's help in Japanese: its usage line, and every option
// named as in English.
TEST_F(Translation, HelpKeepsTheNamesOfTheOptions)
{
    // "-q", "--quiet", "-Wno-error": a word of its own, not the "-width" of
    // "half-width".
    const std::regex option_name("(?:^|[^A-Za-z0-9-])(--?[a-zA-Z][a-zA-Z0-9-]*)");
    for (const std::string &name : subcommands()) {
        std::string english = dotfont(dir, {name, "--help"}, {}).console;
        std::string japanese = dotfont(dir, {name, "--help"}, in({"LANG=ja_JP.UTF-8"})).console;
        EXPECT_TRUE(japanese.starts_with("使い方: dotfont " + name)) << japanese;
        std::set<std::string> english_names, japanese_names;
        for (auto it = std::sregex_iterator(english.begin(), english.end(), option_name); it != std::sregex_iterator();
             ++it)
            english_names.insert(it->str(1));
        for (auto it = std::sregex_iterator(japanese.begin(), japanese.end(), option_name);
             it != std::sregex_iterator(); ++it)
            japanese_names.insert(it->str(1));
        EXPECT_EQ(japanese_names, english_names) << name;
    }
}

// A diagnostic's first line as editors and CI take it apart: the file, the
// line and column where there are, the severity and the -W name the same in
// both languages ("warning:", "error:" and "note:" untranslated), only the
// message differing; and the lines that quote the font and point at its
// column identical.
TEST_F(Translation, DiagnosticsParseTheSameInBothLanguages)
{
    const std::regex framing("^(.+?)(:\\d+)?(:\\d+)?: (warning|error|note): (.*?)( \\[-W[a-z0-9-]+\\])?$");
    std::vector<std::vector<std::string>> runs = {{"check", "font.txt"}, {"check", "--werror", "font.txt"}};
    if (has_import)
        runs.push_back({"import", "font.hex", "-o", "imported.txt"});
    for (const auto &args : runs) {
        std::string english = dotfont(dir, args, {}).errors;
        std::string japanese = dotfont(dir, args, in({"LANG=ja_JP.UTF-8"})).errors;
        std::vector<std::string> english_lines = lines_of(english), japanese_lines = lines_of(japanese);
        ASSERT_EQ(japanese_lines.size(), english_lines.size()) << japanese;
        std::size_t framed = 0;
        for (std::size_t i = 0; i < english_lines.size(); i++) {
            std::smatch en, ja;
            if (!std::regex_match(english_lines[i], en, framing)) {
                if (english_lines[i].starts_with(' ')) {
                    EXPECT_EQ(japanese_lines[i], english_lines[i]);
                }
                continue;
            }
            framed++;
            ASSERT_TRUE(std::regex_match(japanese_lines[i], ja, framing)) << japanese_lines[i];
            for (std::size_t part : {1, 2, 3, 4, 6})
                EXPECT_EQ(ja[part], en[part]) << japanese_lines[i];
            EXPECT_TRUE(has_japanese(ja[5].str())) << japanese_lines[i];
        }
        EXPECT_GT(framed, 0u) << english;
    }
}

// On a terminal, check's summary line in Japanese, counted as the
// language counts, and the same as in English but for its words.
TEST_F(Translation, SummaryLineOnATerminal)
{
    setenv("LOCPATH", made_locales().directory.c_str(), 1);
    std::string english = run_on_terminal(dir, DOTFONT_BINARY, {"check", "font.txt"}, "C.UTF-8").console;
    std::string japanese = run_on_terminal(dir, DOTFONT_BINARY, {"check", "font.txt"}, "ja_JP.UTF-8").console;
    std::string werror = run_on_terminal(dir, DOTFONT_BINARY, {"check", "--werror", "font.txt"}, "ja_JP.UTF-8").console;
    unsetenv("LOCPATH");
    EXPECT_TRUE(english.ends_with("\nfont.txt: 2 glyphs, 2 warnings\n")) << english;
    EXPECT_TRUE(japanese.ends_with("\nfont.txt: グリフ 2 個、警告 2 件\n")) << japanese;
    EXPECT_TRUE(werror.ends_with("\nfont.txt: グリフ 2 個、エラー 2 件、警告 0 件\n")) << werror;
}

} // namespace

namespace {

// A translation puts the arguments where its language wants them, the
// same whether its format is read as it is put together or read into its
// pieces once beforehand.
TEST(FormatText, PutsTheArgumentsWhereTheTextSays)
{
    const struct {
        const char *format;
        std::string expected;
    } cases[] = {
        {"glyph '%s' has %s rows", "glyph ':41' has 2 rows"},
        {"グリフ '%1$s' は %2$s 行", "グリフ ':41' は 2 行"},
        {"%2$s 行のグリフ '%1$s'", "2 行のグリフ ':41'"},
        {"100%% of '%s'", "100% of ':41'"},
        {"%s%s", ":412"},
        {"no directives", "no directives"},
        {"%d and %", "%d and %"},       // no directive of ours, kept as it is
        {"%s %s %s", ":41 2 %s"},       // past the arguments
        {"%0$s %100$s", "%0$s %100$s"}, // no such argument
        {"%s", ":41"},
        {"", ""},
        {"%", "%"},
        {"a%sb%sc%%d%2$se%1$sf%sg%%h%si", "a:41b2c%d2e:41f%sg%h%si"}, // more pieces than a read format holds
        {"%1$s%2$s%1$s%2$s%1$s%2$s", ":412:412:412"},                 // as many as it holds
    };
    for (const auto &c : cases) {
        EXPECT_EQ(format_text(c.format, {":41", "2"}), c.expected) << c.format;
        std::string read(100, '#');
        format_read_into(read, read_pieces(c.format), {":41", "2"});
        EXPECT_EQ(read, c.expected) << c.format;
    }
    EXPECT_EQ(format_text("'%s'", {"%s%1$s%%"}), "'%s%1$s%%'"); // an argument is never read as directives
    // An argument named more often than the room it brings.
    EXPECT_EQ(format_text("%1$s%1$s%1$s", {"0123456789abcdefghij"}),
              "0123456789abcdefghij0123456789abcdefghij0123456789abcdefghij");
}

// A number's digits, made two at a time from the last: each count of
// digits, odd and even, both signs and both ends of the range.
TEST(DecimalText, WritesEveryNumberAsToStringDoes)
{
    const long long cases[] = {0, 7, 10, 99, 100, 101, 999, 1000, 2561, 65536, 1000000, -1, -10, -100, -2561,
                               std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min()};
    for (long long n : cases)
        EXPECT_EQ(std::string_view(decimal_text(n)), std::to_string(n));
}

// Into a string that held a longer text, whose room it takes: nothing of
// the old text stays.
TEST(FormatText, IntoAStringThatHeldMore)
{
    std::string text(200, '#');
    format_text_into(text, "glyph '%s' has %s rows", {":41", "2"});
    EXPECT_EQ(text, "glyph ':41' has 2 rows");
    format_count_into(text, "%s glyph", "%s glyphs", 3);
    EXPECT_EQ(text, "3 glyphs");
}

#if !defined(_WIN32)
// The language chosen as start_translation chooses it, from LC_ALL, the
// catalogue read where the build compiles it (not beside this program).
void choose_language(const char *all)
{
    setenv("LC_ALL", all, 1);
    start_translation();
    bindtextdomain("dotfont", DOTFONT_BUILD_LOCALE_DIR);
}

// Japanese through the tests' own ja_JP.UTF-8: a system may have no locale
// but C installed (the aarch64 root has none).
class RememberedTranslations : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(made_locales().made || !can_make_locales()) << "localedef failed";
        if (!made_locales().made)
            GTEST_SKIP() << "this system cannot make the locales (localedef and Debian's locales package)";
        setenv("LOCPATH", made_locales().directory.c_str(), 1);
        unsetenv("LANGUAGE"); // which would come before LC_ALL's language
    }
    void TearDown() override
    {
        unsetenv("LC_ALL");
        unsetenv("LOCPATH");
        start_translation();
    }
};

// A translation is remembered for its language alone, and a plural text
// for each count.
TEST_F(RememberedTranslations, FollowTheLanguageChosenAndTheCount)
{
    const char *text = "this file is UTF-8", *singular = "%s glyph", *plural = "%s glyphs";
    choose_language("C");
    EXPECT_STREQ(translated(text), text);
    for (unsigned long count : {1, 2, 1, 0, 1})
        EXPECT_STREQ(translated_plural(singular, plural, count), count == 1 ? singular : plural) << count;
    choose_language("ja_JP.UTF-8");
    EXPECT_EQ(translated(text), sjis("このファイルは UTF-8 です"));
    EXPECT_EQ(translated_plural(singular, plural, 2), sjis("グリフ %s 個"));
    choose_language("C");
    EXPECT_STREQ(translated(text), text);
    EXPECT_STREQ(translated_plural(singular, plural, 2), plural);
}

// A format read into its pieces is remembered with its translation, and
// forgotten with it when the language is chosen again: the pieces of one
// language never cut the text of another.
TEST_F(RememberedTranslations, ReadFormatsFollowTheLanguageChosen)
{
    const char *singular = "%s glyph", *plural = "%s glyphs";
    const char *drawn = "code %s is already drawn at line %s: dotasm writes both glyphs, and this one %s";
    auto texts = [&] {
        std::string count, message;
        format_count_into(count, singular, plural, 2);
        format_read_into(message, translated_format(drawn), {"0x41", "12", "is here"});
        return count + "|" + message;
    };
    choose_language("C");
    std::string english = texts();
    EXPECT_EQ(english, "2 glyphs|code 0x41 is already drawn at line 12: dotasm writes both glyphs, and this one is here");
    choose_language("ja_JP.UTF-8");
    std::string japanese = texts();
    EXPECT_EQ(japanese, sjis("グリフ 2 個|コード 0x41 は 12 行目ですでに描かれています: dotasm は両方のグリフを書き出し、"
                             "このグリフはis here"));
    choose_language("C");
    EXPECT_EQ(texts(), english);
}
#endif

} // namespace
