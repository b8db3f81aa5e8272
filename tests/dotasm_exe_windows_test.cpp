// SPDX-License-Identifier: MIT
// dotasm.exe started as Windows starts it, from a wide command line, its
// console redirected into a file: file names beyond what the ANSI code page
// and the command line's bytes can carry.
#include "reference_converter.h"
#include "test_support.h"
#include "windows_exe_run.h"
#include "windows_scratch_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// Runs dotasm.exe with each argument quoted.
exe_run run_dotasm_exe(const std::vector<std::wstring> &args)
{
    std::wstring command_line;
    for (const std::wstring &arg : args)
        command_line += L" \"" + arg + L"\"";
    return run_exe(DOTASM_EXE, command_line);
}

const std::string banner_line = "Font file (8x8) --> ANK8H.FNT (for Assemble)   05.01.13 Quil.\r\n";

// The digit zero drawn in Shift-JIS with CR LF: '＠' and full-width spaces.
std::string zero_source()
{
    const char *rows[8] = {"..###...", ".#...#..", ".#..##..", ".#.#.#..",
                           ".##..#..", ".#...#..", "..###...", "........"};
    std::string source = ":30\r\n";
    for (const char *row : rows) {
        for (const char *cell = row; *cell; cell++)
            source += *cell == '#' ? "\x81\x97" : "\x81\x40";
        source += "\r\n";
    }
    return source;
}

// A name with kanji and an emoji: Shift-JIS holds the kanji and lacks the
// emoji, two UTF-16 units that are one character and one "?".
const std::wstring kanji_and_emoji = L"字体\U0001F600.txt";
const std::string kanji_and_emoji_shown = "\x8E\x9A\x91\xCC?.txt";

TEST(DotasmExe, RedirectedMessageShowsTheNameInShiftJisOneQuestionMarkPerCharacter)
{
    windows_scratch_dir dir;
    exe_run run = run_dotasm_exe({kanji_and_emoji});
    EXPECT_EQ(run.status, 255u);
    EXPECT_EQ(run.console, banner_line + "\033[31mfile not found " + kanji_and_emoji_shown + "\033[m\r\n");
    EXPECT_EQ(run.errors, "");
}

TEST(DotasmExe, FontSourceNamedBeyondTheBmpConverts)
{
    windows_scratch_dir dir;
    write_file(kanji_and_emoji, zero_source());
    exe_run run = run_dotasm_exe({kanji_and_emoji});
    reference_result expected = reference_convert(zero_source());
    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(run.console, banner_line + expected.echo);
    EXPECT_EQ(read_file("ANK8H.FNT"), expected.output);
    EXPECT_EQ(run.errors, "");
}

} // namespace
