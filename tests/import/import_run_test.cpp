// SPDX-License-Identifier: MIT
// dotfont import run as a user runs it, in a fresh directory: ANK8H.FNT and
// drawn fonts back to the font source, the errors that leave nothing
// behind, and the options.
#include "source/drawn_writer.h"
#include "import/font_readers.h"
#include "import/glyph_placement.h"
#include "import/import_source.h"
#include "gzip_bytes.h"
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

// The README's example glyph as a Linux editor saves it, in UTF-8 with LF
// line ends.
std::string readme_glyph_in_utf8()
{
    std::string readme = read_file(DOTASM_SOURCE_DIR "/README.md");
    std::size_t from = readme.find("\n:41\n") + 1, to = readme.find("; 7\n", from) + 4;
    return readme.substr(from, to - from);
}

// Both commands that dotfont check gives for a UTF-8 file make a font that
// it passes and that dotasm converts to the same ANK8H.FNT, the glyph drawn.
TEST(ImportRun, EitherFixThatCheckGivesForAUtf8FileWorks)
{
    scratch_dir dir;
    std::string utf8 = readme_glyph_in_utf8();
    write_file(dir.in_work("font.txt"), utf8);
    program_run check = run_program(dir, DOTFONT_BINARY, {"check", "font.txt"});
    EXPECT_EQ(check.status, 1);
    std::string row_0 = utf8.substr(4, utf8.find('\n', 4) - 4);
    EXPECT_EQ(check.errors, "font.txt:2:1: error: this file is UTF-8, not Shift-JIS: dotasm finds no '\x81\x97' in it "
                            "and writes every row as clear; convert it first: dotfont import font.txt -o font-sjis.txt, "
                            "or iconv -f UTF-8 -t CP932 font.txt > font-sjis.txt [-Wutf8]\n"
                            " 2 | " + row_0 + "\n"
                            "   | ^\n");

    program_run import = run_dotfont(dir, {"font.txt", "-o", "font-sjis.txt"});
    ASSERT_EQ(import.status, 0) << import.errors;
    check = run_program(dir, DOTFONT_BINARY, {"check", "font-sjis.txt"});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.errors, "");
    ASSERT_EQ(run_program(dir, DOTASM_BINARY, {"font-sjis.txt"}).status, 0);
    std::string imported = read_file(dir.in_work("ANK8H.FNT"));

    write_file(dir.in_work("font-iconv.txt"), sjis(utf8));
    ASSERT_EQ(run_program(dir, DOTASM_BINARY, {"font-iconv.txt"}).status, 0);
    EXPECT_EQ(imported, read_file(dir.in_work("ANK8H.FNT")));
    std::vector<ank8h_block> drawn = {{":41", {0x1C, 0x22, 0x22, 0x22, 0x3E, 0x22, 0x22, 0x00}}};
    EXPECT_EQ(blocks_of_ank8h(imported), drawn);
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
    // A gzip PCF stays compressed for FreeType: cut where the font itself
    // is whole (in the room after it), past the limit, or named another format.
    const std::string pcf = gunzip("/usr/share/fonts/X11/misc/5x8.pcf.gz"); // xfonts-base
    ASSERT_TRUE(pcf.starts_with(pcf_magic)) << "the test command installs xfonts-base";
    std::string cut_pcf = gzip(pcf + std::string(200000, '\0'));
    cut_pcf.resize(cut_pcf.size() - 12);
    std::string pcf_bomb = gzip(std::string(pcf_magic) + std::string(import_size_limit, '\0'));
    const refused_run cases[] = {
        {"no such file", "absent.psf", "", {}, "dotfont: absent.psf: No such file or directory\n"},
        {"a directory", ".", "", {}, "dotfont: .: Is a directory\n"},
        {"PSF 2 claiming 2^32 glyphs", "huge.psf", psf2_huge, {},
         "huge.psf: error: the PSF 2 header gives glyphs of 8x65536 dots in 4294967295 bytes\n"},
        {"broken gzip", "cut.psf.gz", std::string("\x1F\x8B\x08\0\0\0\0\0\0\3\x4B\x4C", 12), {},
         "cut.psf.gz: error: broken gzip data\n"},
        {"a gzip PCF cut short", "cut.pcf.gz", cut_pcf, {}, "cut.pcf.gz: error: broken gzip data\n"},
        {"a gzip PCF past the limit", "huge.pcf.gz", pcf_bomb, {},
         "huge.pcf.gz: error: its gzip data inflates to more than 64 MiB\n"},
        {"a gzip PCF read as a raw dump", "font.pcf.gz", gzip(std::string(pcf_magic) + std::string(100, 'x')),
         {"--format=raw"},
         "font.pcf.gz: error: a raw 8x8 dump is 256 or more glyphs of 8 bytes; this file has 104 bytes\n"},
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
        {{"--layout=columns", "a"}, "--bit-order, --layout and --invert are for --format=raw"},
        {{"--format=raw", "--bit-order=big", "a"}, "--bit-order is lsb or msb"},
        {{"--codes=20-", "a"}, "--codes takes hexadecimal codes and ranges, as 20-7E,A1-DF"},
        {{"--kana=wide", "a"}, "--kana is half or full"},
        {{"--missing=drop", "a"}, "--missing is blank or skip"},
        {{"--offset=1", "a"}, "--offset takes X,Y in dots from -63 to 63, as 0,1, not '1'"},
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

// A drawn glyph of one dot at the top left, moved by --offset: a number is
// taken whole and in range, or the run is a usage error naming the option,
// however the number is spelled or however large it is.
TEST(ImportRun, OffsetMovesTheDotsAndAnythingElseIsAUsageError)
{
    scratch_dir dir;
    std::string font = ":41\n#.......\n";
    for (int row = 1; row < 8; row++)
        font += "........\n";
    write_file(dir.in_work("dot.txt"), font);
    const struct {
        std::string offset;
        int row, column; // where the dot lands; -1 for outside the cell
    } moved[] = {
        {"0,0", 0, 0}, {"1,2", 2, 1}, {"7,0", 0, 7}, {"-0,7", 7, 0}, {"63,-63", -1, -1}, {"-1,0", -1, -1},
    };
    for (const auto &c : moved) {
        program_run run = run_dotfont(dir, {"dot.txt", "--codes=41", "--crop", "--offset=" + c.offset});
        EXPECT_EQ(run.status, 0) << c.offset << ": " << run.errors;
        drawn_glyph expected{0x41, {}};
        if (c.row >= 0)
            expected.rows[static_cast<std::size_t>(c.row)] = static_cast<std::uint8_t>(1u << c.column);
        EXPECT_EQ(run.output, write_drawn_font({expected})) << c.offset;
    }
    const std::string refused[] = {
        "4294967297,0", "99999999999999999999,0", "0,-2147483649", "64,0", "0,-64", "1", "1,", ",1", "1,2,3",
        " 1,0", "+1,0", "1,0 ", "0x1,0", "1.5,0", "",
    };
    for (const std::string &offset : refused) {
        program_run run = run_dotfont(dir, {"dot.txt", "--offset=" + offset});
        EXPECT_EQ(run.status, 2) << offset;
        EXPECT_EQ(run.errors, "dotfont import: --offset takes X,Y in dots from -63 to 63, as 0,1, not '" + offset +
                                  "'\nTry 'dotfont import --help'.\n");
        EXPECT_EQ(run.output, "") << offset;
    }
}

// A BDF glyph that ends before its BITMAP line has a size and no rows: it
// is a blank glyph, and the glyphs beside it are read as drawn.
TEST(ImportRun, BdfGlyphWithoutBitmapIsBlank)
{
    const std::string bdf = "STARTFONT 2.1\nFONT -test-fixed-medium-r-normal--8-80-75-75-c-60-iso10646-1\n"
                            "SIZE 8 75 75\nFONTBOUNDINGBOX 6 8 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT 7\n"
                            "FONT_DESCENT 1\nENDPROPERTIES\nCHARS 2\n"
                            "STARTCHAR A\nENCODING 65\nSWIDTH 480 0\nDWIDTH 6 0\nBBX 5 7 0 -1\nENDCHAR\n"
                            "STARTCHAR B\nENCODING 66\nSWIDTH 480 0\nDWIDTH 6 0\nBBX 6 8 0 -1\nBITMAP\n"
                            "F0\n88\n88\nF0\n88\n88\nF0\n00\nENDCHAR\nENDFONT\n";
    scratch_dir dir;
    write_file(dir.in_work("font.bdf"), bdf);
    program_run import;
    std::vector<ank8h_block> glyphs = import_and_assemble(dir.in_work("font.bdf"), {"--codes=41-42"}, import);
    EXPECT_EQ(import.status, 0) << import.errors;
    EXPECT_EQ(import.errors, "");
    const std::vector<ank8h_block> expected = {{":41", {}}, {":42", {0x0F, 0x11, 0x11, 0x0F, 0x11, 0x11, 0x0F, 0x00}}};
    EXPECT_EQ(glyphs, expected);
}

} // namespace

namespace {

void put16(std::string &bytes, std::size_t at, unsigned value)
{
    bytes[at] = static_cast<char>(value);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void put32(std::string &bytes, std::size_t at, unsigned value)
{
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

// Row r of code c in the Windows font below, leftmost dot in the most
// significant bit.
unsigned fnt_row(unsigned code, unsigned row)
{
    return (code * 7 + row * 29) & 0xFF;
}

// A Windows FNT of version 2, glyphs of 8x8 dots for codes 0x20-0xDF in the
// character set `charset`, at 6 points and 96 dots per inch: 8 pixels per em.
std::string windows_fnt(unsigned charset)
{
    constexpr unsigned header = 118, first = 0x20, last = 0xDF, entries = last - first + 2;
    const std::string face = "TEST";
    unsigned bits = header + entries * 4 + static_cast<unsigned>(face.size()) + 1;
    std::string fnt(bits + (entries - 1) * 8, '\0');
    put16(fnt, 0, 0x0200);
    put32(fnt, 2, static_cast<unsigned>(fnt.size()));
    put16(fnt, 68, 6);   // points
    put16(fnt, 70, 96);  // vertical resolution
    put16(fnt, 72, 96);  // horizontal resolution
    put16(fnt, 74, 8);   // ascent
    put16(fnt, 83, 400); // weight
    fnt[85] = static_cast<char>(charset);
    put16(fnt, 86, 8); // pixel width
    put16(fnt, 88, 8); // pixel height
    put16(fnt, 91, 8); // average width
    put16(fnt, 93, 8); // maximum width
    fnt[95] = static_cast<char>(first);
    fnt[96] = static_cast<char>(last);
    fnt[98] = 0; // the break character, relative to the first
    put16(fnt, 99, 1);
    put32(fnt, 105, header + entries * 4); // the face name
    for (unsigned i = 0; i < entries; i++) {
        put16(fnt, header + i * 4, 8);
        put16(fnt, header + i * 4 + 2, bits + (i < entries - 1 ? i : 0) * 8);
    }
    fnt.replace(header + entries * 4, face.size(), face);
    for (unsigned code = first; code <= last; code++)
        for (unsigned row = 0; row < 8; row++)
            fnt[bits + (code - first) * 8 + row] = static_cast<char>(fnt_row(code, row));
    return fnt;
}

std::string expected_fnt_import(bool with_katakana)
{
    std::vector<drawn_glyph> glyphs;
    for (int code : ank_codes()) {
        drawn_glyph glyph{code, {}};
        bool in_font = with_katakana || code < 0x80;
        for (unsigned row = 0; in_font && row < 8; row++)
            glyph.rows[row] = lsb_first(fnt_row(static_cast<unsigned>(code), row));
        glyphs.push_back(glyph);
    }
    return write_drawn_font(glyphs);
}

// FreeType reads the font; without a Unicode map its byte codes count, past
// 0x7F only for the Japanese character set.
TEST(ImportRun, WindowsFntByItsByteCodes)
{
    constexpr unsigned shift_jis = 128, ansi = 0;
    scratch_dir dir;
    write_file(dir.in_work("japanese.fnt"), windows_fnt(shift_jis));
    write_file(dir.in_work("latin.fnt"), windows_fnt(ansi));
    program_run japanese = run_dotfont(dir, {"japanese.fnt"});
    EXPECT_EQ(japanese.status, 0) << japanese.errors;
    EXPECT_EQ(japanese.output, expected_fnt_import(true));
    program_run latin = run_dotfont(dir, {"latin.fnt"});
    EXPECT_EQ(latin.status, 1);
    EXPECT_EQ(latin.errors, "latin.fnt: warning: no glyph for 0xA1-0xDF: written blank; the font's character set "
                            "is Windows character set 0, not JIS X 0201, so its glyphs past 0x7F are not taken "
                            "[-Wmissing-glyph]\n");
    EXPECT_EQ(latin.output, expected_fnt_import(false));
}

} // namespace

namespace {

// A ROM dump has no magic number and no character set: --format=raw reads
// it, --all takes every code, and its bytes come with the leftmost dot moved
// from the most to the least significant bit.
TEST(ImportRun, RawDumpWithAllCodes)
{
    scratch_dir dir;
    std::string dump;
    for (unsigned i = 0; i < 256 * 8; i++)
        dump += static_cast<char>(i * 37 >> 3);
    write_file(dir.in_work("font.rom"), dump);
    std::vector<drawn_glyph> expected;
    for (int code = 0; code < 256; code++) {
        drawn_glyph glyph{code, {}};
        for (std::size_t row = 0; row < 8; row++)
            glyph.rows[row] = lsb_first(static_cast<unsigned char>(dump[static_cast<std::size_t>(code) * 8 + row]));
        expected.push_back(glyph);
    }
    program_run run = run_dotfont(dir, {"--format=raw", "--all", "font.rom", "-o", "font.txt"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(read_file(dir.in_work("font.txt")), write_drawn_font(expected));
    EXPECT_EQ(run_dotfont(dir, {"font.rom"}).status, 2); // not found without --format
}

} // namespace
