// SPDX-License-Identifier: MIT
// dotfont import of drawn fonts as other systems leave them: UTF-16 with
// and without a byte-order mark, Shift-JIS files with lines that an editor
// wrote in UTF-8, and fonts joined with cat, each file ending in a Ctrl-Z.
// The sample font is the oracle: each must come back as its Shift-JIS
// source byte for byte.
#include "import_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::string sample_path = DOTASM_SOURCE_DIR "/examples/ascii_kana8x8.txt";

// The lines of `text` split after each LF, the last one holding whatever
// follows the last LF.
std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

std::string shell_in(const scratch_dir &dir, const std::string &command)
{
    program_run run = run_program(dir, "/bin/sh", {"-c", command});
    EXPECT_EQ(run.status, 0) << command << ": " << run.errors;
    return run.output;
}

TEST(DrawnTextEncoding, Utf16EitherOrderWithOrWithoutItsMarkIsTheSample)
{
    const std::pair<const char *, std::string> conversions[] = {
        {"UTF-16LE without a mark", "iconv -f CP932 -t UTF-16LE font.txt"},
        {"UTF-16BE without a mark", "iconv -f CP932 -t UTF-16BE font.txt"},
        {"UTF-16LE with its mark", "printf '\\377\\376'; iconv -f CP932 -t UTF-16LE font.txt"},
        {"UTF-16BE with its mark", "printf '\\376\\377'; iconv -f CP932 -t UTF-16BE font.txt"},
        {"UTF-16LE after blank lines", "printf '\\r\\n\\n' | iconv -t UTF-16LE; iconv -f CP932 -t UTF-16LE font.txt"},
        {"UTF-8 with a mark and CR LF, as Notepad saves", "printf '\\357\\273\\277'; iconv -f CP932 -t UTF-8 font.txt"},
    };
    const std::string sample = read_file(sample_path);
    for (const auto &[what, command] : conversions) {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), sample);
        write_file(dir.in_work("other.txt"), shell_in(dir, command));
        program_run run = run_dotfont(dir, {"other.txt", "-o", "back.txt"});
        EXPECT_EQ(run.status, 0) << what << ": " << run.errors;
        EXPECT_EQ(run.errors, "") << what;
        EXPECT_EQ(read_file(dir.in_work("back.txt")), sample) << what;
    }
}

// The sample in Shift-JIS with the lines chosen in UTF-8, as nano writes
// what is pasted into a file: import gives the Shift-JIS sample, which
// dotfont check passes and dotasm reads whole.
TEST(DrawnTextEncoding, ShiftJisWithLinesInUtf8IsMendedLineByLine)
{
    const std::string sample = read_file(sample_path);
    const std::vector<std::string> sjis_lines = lines_of(sample);
    std::vector<std::string> utf8_lines;
    {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), sample);
        utf8_lines = lines_of(shell_in(dir, "iconv -f CP932 -t UTF-8 font.txt"));
    }
    ASSERT_EQ(utf8_lines.size(), sjis_lines.size());
    auto header_line = [&](const char *header) {
        return static_cast<std::size_t>(std::find(sjis_lines.begin(), sjis_lines.end(), header + std::string("\r\n")) -
                                        sjis_lines.begin());
    };
    std::size_t a = header_line(":41"), kana = header_line(":B1"), last = sjis_lines.size() - 2;
    const std::pair<const char *, std::vector<std::size_t>> mixes[] = {
        {"the glyph 0x41 pasted in UTF-8", {a, a + 1, a + 2, a + 3, a + 4, a + 5, a + 6, a + 7, a + 8}},
        {"one row of 'ｱ' in UTF-8", {kana + 3}},
        {"the first row and the last in UTF-8", {1, last}},
    };
    for (const auto &[what, in_utf8] : mixes) {
        std::string mixed;
        for (std::size_t i = 0; i < sjis_lines.size(); i++)
            mixed += std::find(in_utf8.begin(), in_utf8.end(), i) != in_utf8.end() ? utf8_lines[i] : sjis_lines[i];
        ASSERT_NE(mixed, sample) << what;
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), mixed);
        program_run run = run_dotfont(dir, {"font.txt", "-o", "font-sjis.txt"});
        EXPECT_EQ(run.status, 0) << what << ": " << run.errors;
        EXPECT_EQ(run.errors, "") << what;
        EXPECT_EQ(read_file(dir.in_work("font-sjis.txt")), sample) << what;
        program_run check = run_program(dir, DOTFONT_BINARY, {"check", "font-sjis.txt"});
        EXPECT_EQ(check.status, 0) << what << ": " << check.errors;
    }
}

// Fonts joined with cat: import, as dotasm, stops at the first Ctrl-Z, and
// says so where glyphs follow it; line ends or text without a header after
// it are what editors leave and are not worth a word.
TEST(DrawnTextEncoding, GlyphsAfterTheCtrlZOfJoinedFontsAreWarnedAbout)
{
    const std::string sample = read_file(sample_path);
    const std::size_t kana = sample.find(":A1\r\n"), katakana_o = sample.find(":B5\r\n");
    const std::string ascii = sample.substr(0, kana) + "\x1A", kana_part = sample.substr(kana);
    const std::string ascii_imported = sample.substr(0, kana - 2) + "\x1A";
    // The Ctrl-Z stands on line 951, after the blank line that ends the glyph 0x7E.
    const std::string warning = "-:951: warning: the font ends at this Ctrl-Z, as it does for dotasm: ";
    const std::string fix = " left out; where fonts were joined, delete the Ctrl-Z byte at the end of the first file, "
                            "or give import each file as a SOURCE of its own [-Wafter-ctrl-z]\n";
    struct joined_case {
        const char *what;
        std::vector<std::string> files;
        std::string errors;
        bool apart_is_the_sample = false; // the files given as SOURCEs of their own
    };
    const joined_case cases[] = {
        {"two fonts", {ascii, kana_part}, warning + "the 63 glyphs after it are" + fix, true},
        {"three fonts, the last after a mark", {ascii, sample.substr(kana, katakana_o - kana) + "\x1A",
                                                "\xEF\xBB\xBF" + sample.substr(katakana_o)},
         warning + "the 63 glyphs after it are" + fix, true},
        {"one glyph after it", {ascii, sample.substr(sample.find(":DF\r\n"))}, warning + "the glyph after it is" + fix},
        {"a line end after it", {ascii, "\n"}, ""},
        {"text without a header after it", {ascii, "saved 2024-05-01\r\n: 41 is 'A'\r\n\x81\xFF"}, ""},
    };
    for (const joined_case &c : cases) {
        scratch_dir dir;
        std::string command = "cat";
        std::vector<std::string> apart;
        for (std::size_t i = 0; i < c.files.size(); i++) {
            std::string name = "part " + std::to_string(i) + ".txt";
            write_file(dir.in_work(name), c.files[i]);
            command += " " + shell_quoted(name);
            apart.push_back(name);
        }
        program_run run = run_program(dir, "/bin/sh", {"-c", command + " | " + shell_quoted(DOTFONT_BINARY) + " import - -o m.txt"});
        as_posix_text({"import", "-", "-o", "m.txt"}, run.output, run.errors);
        EXPECT_EQ(run.errors, c.errors) << c.what;
        EXPECT_EQ(run.status, c.errors.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(read_file(dir.in_work("m.txt")), ascii_imported) << c.what; // the glyphs dotasm writes
        if (c.apart_is_the_sample) {
            apart.insert(apart.end(), {"-o", "apart.txt"});
            EXPECT_EQ(run_dotfont(dir, apart).status, 0) << c.what;
            EXPECT_EQ(read_file(dir.in_work("apart.txt")), sample) << c.what;
        }
    }
}

} // namespace
