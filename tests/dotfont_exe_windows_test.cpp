// SPDX-License-Identifier: MIT
// dotfont.exe as a Windows user runs it from cmd: wildcards that the shell
// leaves to the program, "/?", CR LF line ends in redirected text, and a
// file that another program holds open.
#include "test_support.h"
#include "windows_exe_run.h"
#include "windows_scratch_dir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

exe_run run_dotfont_exe(std::wstring_view arguments)
{
    return run_exe(DOTFONT_EXE, arguments);
}

// A glyph cut after its first row: check names the file in one warning.
const std::string cut_glyph = ":41\r\n\x81\x97\r\n";

// The files that check's warnings name, in their order.
std::vector<std::string> warned_files(const std::string &errors)
{
    std::vector<std::string> files;
    constexpr std::string_view place = ":1:1: warning:";
    for (std::size_t at = 0, end; (end = errors.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string_view line(errors.data() + at, end - at);
        if (std::size_t found = line.find(place); found != std::string_view::npos)
            files.emplace_back(line.substr(0, found));
    }
    return files;
}

struct wildcard_case {
    const wchar_t *arguments;
    std::vector<std::string> files;
};

// Sorted as Windows lists a folder, whatever the case of the names.
const wildcard_case wildcard_cases[] = {
    {L"*.txt", {"a.txt", "B.txt", "c.txt"}},
    {L"?.txt", {"a.txt", "B.txt", "c.txt"}},
    {L"b*", {"B.txt", "bb.dat"}},
    {L"c.txt *.dat", {"c.txt", "bb.dat"}},
    {L"sub\\*.txt", {"sub\\d.txt"}},
    {L"sub/?.txt", {"sub/d.txt"}},
    {L"\"a.txt\"", {"a.txt"}},
};

TEST(DotfontExe, WildcardsNameTheMatchingFilesSorted)
{
    windows_scratch_dir dir;
    std::filesystem::create_directory("sub");
    for (const char *name : {"c.txt", "a.txt", "B.txt", "bb.dat", "sub/d.txt"})
        write_file(name, cut_glyph);
    for (const wildcard_case &c : wildcard_cases) {
        exe_run run = run_dotfont_exe(std::wstring(L"check ") + c.arguments);
        EXPECT_EQ(run.status, 1u) << testing::PrintToString(std::wstring(c.arguments));
        EXPECT_EQ(warned_files(run.errors), c.files) << testing::PrintToString(std::wstring(c.arguments));
    }
}

TEST(DotfontExe, PatternThatMatchesNothingStaysAsTyped)
{
    windows_scratch_dir dir;
    write_file("a.txt", cut_glyph);
    exe_run run = run_dotfont_exe(L"check none*.txt");
    EXPECT_EQ(run.status, 2u);
    EXPECT_EQ(run.errors, "dotfont: none*.txt: No such file or directory\r\n");
}

// dotasm's one argument is the file name as given.
TEST(DotfontExe, DotasmExeTakesAPatternAsItsName)
{
    windows_scratch_dir dir;
    write_file("a.txt", cut_glyph);
    exe_run run = run_exe(DOTASM_EXE, L"*.txt");
    EXPECT_EQ(run.status, 255u);
    EXPECT_NE(run.console.find("file not found *.txt"), std::string::npos) << run.console;
}

TEST(DotfontExe, SlashQuestionMarkGivesTheHelp)
{
    windows_scratch_dir dir;
    for (const wchar_t *subcommand : {L"", L"check ", L"show "}) {
        exe_run help = run_dotfont_exe(std::wstring(subcommand) + L"--help");
        exe_run slash = run_dotfont_exe(std::wstring(subcommand) + L"/?");
        EXPECT_EQ(slash.status, 0u);
        EXPECT_NE(help.console.find("Usage: dotfont"), std::string::npos);
        EXPECT_EQ(slash.console, help.console);
        EXPECT_EQ(slash.errors, "");
    }
}

// Each line of a redirected text ends with CR LF, and only its line end
// differs from what dotfont writes on POSIX systems.
bool ends_every_line_with_crlf(const std::string &text)
{
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        if (at == 0 || text[at - 1] != '\r')
            return false;
    return !text.empty() && text.ends_with("\r\n");
}

TEST(DotfontExe, RedirectedTextEndsLinesWithCrLf)
{
    windows_scratch_dir dir;
    write_file("font.txt", read_file(DOTASM_SOURCE_DIR "/examples/ascii_kana8x8.txt") + cut_glyph);
    struct {
        const wchar_t *arguments;
        bool on_errors;
    } cases[] = {{L"list font.txt", false}, {L"show font.txt 41", false}, {L"--help", false},
                 {L"check font.txt", true}, {L"list", true}};
    for (const auto &c : cases) {
        exe_run run = run_dotfont_exe(c.arguments);
        const std::string &text = c.on_errors ? run.errors : run.console;
        EXPECT_TRUE(ends_every_line_with_crlf(text)) << testing::PrintToString(std::wstring(c.arguments)) << text;
        EXPECT_EQ(text.find("\r\r"), std::string::npos);
    }
}

// A handle that shares nothing, as an editor or a program that writes the
// file holds it.
struct file_held_open {
    HANDLE handle;
    explicit file_held_open(const wchar_t *name)
        : handle(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~file_held_open() { CloseHandle(handle); }
    file_held_open(const file_held_open &) = delete;
    file_held_open &operator=(const file_held_open &) = delete;
};

TEST(DotfontExe, FileThatAnotherProgramHoldsOpenIsNamedSo)
{
    windows_scratch_dir dir;
    write_file("font.txt", cut_glyph);
    // A font that import takes, so that the run comes to its output.
    write_file("other.txt", read_file(DOTASM_SOURCE_DIR "/examples/ascii_kana8x8.txt"));
    write_file("out.txt", "kept");
    {
        file_held_open input(L"font.txt");
        ASSERT_NE(input.handle, INVALID_HANDLE_VALUE);
        exe_run run = run_dotfont_exe(L"check font.txt");
        EXPECT_EQ(run.status, 2u);
        EXPECT_EQ(run.errors, "dotfont: font.txt: another program has the file open\r\n");
    }
    {
        file_held_open output(L"out.txt");
        ASSERT_NE(output.handle, INVALID_HANDLE_VALUE);
        exe_run run = run_dotfont_exe(L"import other.txt -o out.txt");
        EXPECT_EQ(run.status, 2u);
        EXPECT_NE(run.errors.find("dotfont: out.txt: another program has the file open\r\n"), std::string::npos)
            << run.errors;
    }
    EXPECT_EQ(read_file("out.txt"), "kept");
    std::vector<std::string> left;
    for (const auto &entry : std::filesystem::directory_iterator("."))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"console.out", "errors.out", "font.txt", "other.txt", "out.txt"}));
}

} // namespace

// The variables that name the user's language, set for the runs of one
// test and put back after it.
struct language_variables {
    static constexpr const wchar_t *names[] = {L"LANGUAGE", L"LC_ALL", L"LC_MESSAGES", L"LANG"};
    std::vector<std::wstring> saved;
    std::vector<bool> was_set;
    language_variables()
    {
        for (const wchar_t *name : names) {
            wchar_t value[256];
            DWORD length = GetEnvironmentVariableW(name, value, 256);
            was_set.push_back(length > 0 && length < 256);
            saved.emplace_back(was_set.back() ? value : L"");
        }
    }
    ~language_variables()
    {
        for (std::size_t i = 0; i < std::size(names); i++)
            SetEnvironmentVariableW(names[i], was_set[i] ? saved[i].c_str() : nullptr);
    }
    // Only these set, "NAME=VALUE" each.
    void set_only(std::initializer_list<std::wstring_view> settings)
    {
        for (const wchar_t *each : names)
            SetEnvironmentVariableW(each, nullptr);
        for (std::wstring_view setting : settings) {
            std::size_t equals = setting.find(L'=');
            SetEnvironmentVariableW(std::wstring(setting.substr(0, equals)).c_str(),
                                    std::wstring(setting.substr(equals + 1)).c_str());
        }
    }
};

// The catalogue built into dotfont.exe: Japanese, in the code page of the
// redirected text (932 under Wine's Japanese locale), where the variables
// name Japanese; English where they name the C locale or English. (Where
// they name nothing the display language decides, which Wine gives a
// child process from its code pages' locale, Japanese here: the suites of
// build-wine run dotfont.exe itself, English then.)
TEST(DotfontExe, SpeaksTheLanguageTheUserNames)
{
    windows_scratch_dir dir;
    write_file("font.txt", cut_glyph);
    language_variables variables;
    const struct {
        std::initializer_list<std::wstring_view> settings;
        bool japanese;
    } cases[] = {
        {{L"LANG=ja_JP.UTF-8"}, true},
        {{L"LC_ALL=ja_JP.SJIS", L"LANG=C"}, true},
        {{L"LANGUAGE=ja"}, true},
        {{L"LANGUAGE=ja", L"LANG=C.UTF-8"}, true},
        {{L"LANG=C"}, false},
        {{L"LANGUAGE=ja", L"LANG=C"}, false}, // the C locale's texts are English, as with GNU gettext
        {{L"LANG=en_US.UTF-8"}, false},
        {{L"LC_MESSAGES=POSIX", L"LANG=ja_JP.UTF-8"}, false},
        {{L"LANGUAGE=en"}, false},
    };
    for (const auto &c : cases) {
        variables.set_only(c.settings);
        exe_run help = run_dotfont_exe(L"--help");
        exe_run check = run_dotfont_exe(L"check font.txt");
        std::string what = testing::PrintToString(std::wstring(*c.settings.begin()));
        EXPECT_EQ(help.console.starts_with(sjis("使い方: dotfont サブコマンド")), c.japanese) << what << help.console;
        EXPECT_EQ(help.console.starts_with("Usage: dotfont SUBCOMMAND"), !c.japanese) << what << help.console;
        EXPECT_EQ(check.status, 1u) << what;
        EXPECT_TRUE(check.errors.starts_with("font.txt:1:1: warning: ")) << what << check.errors;
        EXPECT_TRUE(check.errors.find(" [-Wdropped-glyph]\r\n") != std::string::npos) << what << check.errors;
    }
}
