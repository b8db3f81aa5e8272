// dotfont import run as a user runs it, in a fresh directory: ANK8H.FNT and
// drawn fonts back to the font source, the errors that leave nothing
// behind, and the options.
#include "import_test_support.h"

#include <gtest/gtest.h>

namespace {

const std::string sample_path = DOTASM_SOURCE_DIR "/examples/ascii_kana8x8.txt";

std::string sample()
{
    return read_file(sample_path);
}

// The sample as a UTF-8 file with LF line ends and no Ctrl-Z, its cells
// spelled `dot` and `clear`.
std::string sample_respelled(const std::string &dot, const std::string &clear)
{
    std::string text, source = sample();
    for (std::size_t i = 0; i < source.size(); i++) {
        if (source.compare(i, 2, "\x81\x97") == 0)
            text += dot, i++;
        else if (source.compare(i, 2, "\x81\x40") == 0)
            text += clear, i++;
        else if (source[i] != '\r' && source[i] != '\x1A')
            text += source[i];
    }
    return text;
}

TEST(ImportRun, SampleThroughDotasmAndBackIsTheSampleByteForByte)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), sample());
    ASSERT_EQ(run_program(dir, DOTASM_BINARY, {"font.txt"}).status, 0);
    program_run to_file = run_dotfont(dir, {"ANK8H.FNT", "-o", "back.txt"});
    EXPECT_EQ(to_file.status, 0) << to_file.errors;
    EXPECT_EQ(to_file.errors, "");
    EXPECT_EQ(to_file.output, "");
    EXPECT_EQ(read_file(dir.in_work("back.txt")), sample());
    program_run to_stdout = run_dotfont(dir, {"ANK8H.FNT"});
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_EQ(to_stdout.output, sample());
    EXPECT_EQ(list_dir(dir.work()), (std::vector<std::string>{"ANK8H.FNT", "back.txt", "font.txt"}));
}

TEST(ImportRun, QuotedRowDisagreeingWithItsByteIsNamedAndTheByteWins)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), sample());
    ASSERT_EQ(run_program(dir, DOTASM_BINARY, {"font.txt"}).status, 0);
    std::string ank8h = read_file(dir.in_work("ANK8H.FNT"));
    // The second glyph ':21', its row 0: the quoted drawing gains a dot.
    std::string row = "\t\t; " + sjis("　　　＠　　　　; 0");
    std::size_t at = ank8h.find(row);
    ASSERT_NE(at, std::string::npos);
    ank8h.replace(at, row.size(), "\t\t; " + sjis("＠　　＠　　　　; 0"));
    write_file(dir.in_work("ANK8H.FNT"), ank8h);
    program_run run = run_dotfont(dir, {"ANK8H.FNT"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "ANK8H.FNT:12: warning: row 0 of ':21' is drawn as H'009 but its .DATA.B byte is H'008: "
                          "the byte is taken [-Wdrawing-mismatch]\n");
    EXPECT_EQ(run.output, sample());
}

TEST(ImportRun, DrawnFontsInOtherEncodingsBecomeTheShiftJisSource)
{
    const std::pair<const char *, std::string> spellings[] = {
        {"UTF-8, LF", sample_respelled("＠", "　")},
        {"UTF-8 with a byte-order mark, '#' and '.'", "\xEF\xBB\xBF" + sample_respelled("#", ".")},
        {"'@' and spaces", sample_respelled("@", " ")},
    };
    for (const auto &[what, text] : spellings) {
        scratch_dir dir;
        write_file(dir.in_work("font-utf8.txt"), text);
        program_run run = run_dotfont(dir, {"font-utf8.txt", "-o", "font-sjis.txt"});
        EXPECT_EQ(run.status, 0) << what << ": " << run.errors;
        EXPECT_EQ(read_file(dir.in_work("font-sjis.txt")), sample()) << what;
    }
}

TEST(ImportRun, CodesKanaAndMissingOptionsChooseTheGlyphs)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), sample_respelled("#", "."));
    program_run run = run_dotfont(dir, {"--codes=41,7F-80", "font.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "font.txt: warning: no glyph for 0x7F-0x80: written blank [-Wmissing-glyph]\n");
    std::string blank = sjis(":7F\r\n　　　　　　　　; 0\r\n　　　　　　　　; 1\r\n　　　　　　　　; 2\r\n"
                             "　　　　　　　　; 3\r\n　　　　　　　　; 4\r\n　　　　　　　　; 5\r\n"
                             "　　　　　　　　; 6\r\n　　　　　　　　; 7\r\n");
    std::string sample_a = sample().substr(sample().find(":41"), blank.size() + 2);
    std::string blank_80 = blank;
    blank_80.replace(1, 2, "80");
    EXPECT_EQ(run.output, sample_a + blank + "\r\n" + blank_80 + "\x1A");
    run = run_dotfont(dir, {"font.txt", "--missing=skip", "--codes", "41,7F"});
    EXPECT_EQ(run.errors, "font.txt: warning: no glyph for 0x7F: left out [-Wmissing-glyph]\n");
    EXPECT_EQ(run.output, sample_a.substr(0, sample_a.size() - 2) + "\x1A");
}

struct refused_run {
    const char *what;
    std::string name;
    std::string bytes; // the file; none is made when empty
    std::vector<std::string> options;
    std::string errors; // standard error
};

TEST(ImportRun, BrokenSourcesGiveExitTwoWithTheReasonAndLeaveNothingBehind)
{
    std::string psf2_huge = std::string("\x72\xB5\x4A\x86\0\0\0\0\x20\0\0\0\0\0\0\0", 16) +
                            std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0\0\1\0\x08\0\0\0", 16);
    const refused_run cases[] = {
        {"no such file", "absent.psf", "", {}, "dotfont: absent.psf: No such file or directory\n"},
        {"a directory", ".", "", {}, "dotfont: .: Is a directory\n"},
        {"PSF 2 claiming 2^32 glyphs", "huge.psf", psf2_huge, {},
         "huge.psf: error: the PSF 2 header gives glyphs of 8x65536 dots in 4294967295 bytes\n"},
        {"broken gzip", "cut.psf.gz", std::string("\x1F\x8B\x08\0\0\0\0\0\0\3\x4B\x4C", 12), {},
         "cut.psf.gz: error: broken gzip data\n"},
        {"unknown content", "font.bin", std::string(100, '\x55'), {},
         "font.bin: error: not a font format that import knows from its content (--format=raw reads an 8x8 ROM "
         "dump)\n"},
        {"a raw dump too short", "font.bin", std::string(100, '\x55'), {"--format=raw"},
         "font.bin: error: a raw 8x8 dump is 256 or more glyphs of 8 bytes; this file has 100 bytes\n"},
        {"double-byte FONTX2", "KANJI.FNT", "FONTX2KANJI   \x10\x10\x01", {},
         "KANJI.FNT: error: a double-byte FONTX2 font (code flag 1), which has no ANK glyphs; its single-byte "
         "companion file has them\n"},
        {"a glyph too large", "big.hex", "0041:" + std::string(32, 'F') + "\n", {},
         "big.hex: error: the glyph of 0x41 (U+0041) is 8x16 dots, larger than the 8x8 cell (the file has 8x16); "
         "--crop keeps what falls inside the cell\n"},
    };
    for (const refused_run &c : cases) {
        scratch_dir dir;
        if (!c.bytes.empty())
            write_file(dir.in_work(c.name), c.bytes);
        write_file(dir.in_work("out.txt"), "before");
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {c.name, "-o", "out.txt"});
        program_run run = run_dotfont(dir, args);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.errors, c.errors) << c.what;
        EXPECT_EQ(read_file(dir.in_work("out.txt")), "before") << c.what;
        std::vector<std::string> left = {"out.txt"};
        if (!c.bytes.empty())
            left.insert(c.name < "out.txt" ? left.begin() : left.end(), c.name);
        EXPECT_EQ(list_dir(dir.work()), left) << c.what;
    }
}

TEST(ImportRun, UsageErrorsGiveExitTwoAndTheHelpExitZero)
{
    scratch_dir dir;
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "no SOURCE given"},
        {{"a", "b"}, "one SOURCE at a time"},
        {{"--codes=20-", "a"}, "--codes takes hexadecimal codes and ranges, as 20-7E,A1-DF"},
        {{"--kana=wide", "a"}, "--kana is half or full"},
        {{"--missing=drop", "a"}, "--missing is blank or skip"},
        {{"--offset=1", "a"}, "--offset takes X,Y in dots, as 0,1"},
        {{"--format=gif", "a"}, "unknown format 'gif' (one of psf, fontx, hex, raw, ank, drawn, freetype, bdf, pcf, "
                                "fnt, fon, ttf, otf, otb)"},
        {{"--bogus", "a"}, "unknown option '--bogus'"},
        {{"a", "-o"}, "option '-o' needs a value"},
        {{"--crop=yes", "a"}, "option '--crop' takes no value"},
    };
    for (const auto &[args, message] : cases) {
        program_run run = run_dotfont(dir, args);
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_EQ(run.errors, "dotfont import: " + message + "\nTry 'dotfont import --help'.\n");
        EXPECT_EQ(run.output, "");
    }
    program_run help = run_dotfont(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Usage: dotfont import [options] SOURCE"), std::string::npos);
    EXPECT_TRUE(list_dir(dir.work()).empty());
}

} // namespace
