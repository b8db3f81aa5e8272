// SPDX-License-Identifier: MIT
// dotfont sheet from outside: the PNG that the built program writes, read
// back by libpng's decoder, holds exactly the dots of the ANK8H.FNT that the
// built dotasm writes for the same font source; and a run that fails leaves
// no file behind.
#include "dotasm_output.h"
#include "font_text.h"
#include "font_generator.h"
#include "png_decoder.h"
#include "picture/sheet_layout.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <iterator>
#include <cstdint>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string sample_path = DOTASM_SOURCE_DIR "/examples/ascii_kana8x8.txt";

rgb_pixel colour(sheet_colour index)
{
    png_colour c = sheet_palette()[index];
    return {c.red, c.green, c.blue};
}

run_result run_dotfont(const scratch_dir &dir, std::vector<std::string> args)
{
    return run_dotasm(dir, {.args = std::move(args), .program = DOTFONT_BINARY});
}

struct made_sheet {
    run_result run;
    decoded_png png;
};

made_sheet make_sheet(std::string_view font, std::vector<std::string> options)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), font);
    std::vector<std::string> args = {"sheet", "font.txt", "-o", "sheet.png"};
    args.insert(args.end(), options.begin(), options.end());
    made_sheet made{run_dotfont(dir, args), {}};
    made.png = decode_png(read_file(dir.in_work("sheet.png")));
    EXPECT_EQ(made.png.error, "");
    EXPECT_EQ(list_dir(dir.work()), (std::vector<std::string>{"font.txt", "sheet.png"}));
    return made;
}

long ink_pixels(const decoded_png &png)
{
    long count = 0;
    for (const rgb_pixel &pixel : png.pixels)
        count += pixel == colour(ink);
    return count;
}

// Each glyph's square is ink where its row byte has a bit, with no ink in
// its other squares, and there is no ink anywhere else.
void expect_dots_of(const decoded_png &png, const std::vector<ank8h_block> &blocks, int scale)
{
    sheet_geometry geometry = lay_out_sheet(scale, blocks.size(), 0);
    ASSERT_EQ(png.width, geometry.width);
    ASSERT_EQ(png.height, geometry.height);
    long dots = 0;
    for (std::size_t position = 0; position < blocks.size(); position++) {
        pixel_point origin = glyph_origin(geometry, position);
        for (int row = 0; row < 8; row++)
            for (int column = 0; column < 8; column++) {
                bool set = blocks[position].rows[static_cast<std::size_t>(row)] >> column & 1;
                long inked = 0;
                for (int y = 0; y < scale; y++)
                    for (int x = 0; x < scale; x++)
                        inked += png.at(origin.x + column * scale + x, origin.y + row * scale + y) == colour(ink);
                ASSERT_EQ(inked, set ? scale * scale : 0)
                    << "glyph " << position << " (" << blocks[position].header << ") row " << row << " column " << column;
            }
        for (std::uint8_t byte : blocks[position].rows)
            dots += std::popcount(byte);
    }
    EXPECT_EQ(ink_pixels(png), dots * scale * scale);
}

// What dotasm reads otherwise than drawn: a half-width character that
// shifts a row, a '●' and an ASCII '@' that are no dots, a short row, a
// glyph dropped by the next header, a stray line in a header's place, and
// an unfinished glyph at the end.
std::string hostile_font()
{
    const std::string plain = sjis("＠　＠　＠　＠＠") + "\r\n";
    std::string font = ":41\r\n" + plain + plain;
    font += "\xB1" + sjis("＠＠　＠＠　＠") + "\r\n";  // half-width 'ｱ' first
    font += sjis("●＠＠") + "@@\r\n" + plain;
    font += sjis("＠＠") + "\r\n" + plain + plain;
    font += ":42\r\n" + sjis("＠＠＠＠\r\n＠＠\r\n");
    font += ":43\r\n";
    for (int row = 0; row < 8; row++)
        font += sjis("　＠＠＠＠＠＠　") + "; " + std::to_string(row) + "\r\n";
    font += sjis("＠＠＠＠＠＠＠＠\r\n");
    for (int row = 0; row < 8; row++)
        font += sjis("＠　　　　　　＠\r\n");
    return font + "\r\n:44\r\n" + sjis("＠＠\r\n");
}

TEST(Sheet, SampleFontHoldsTheDotsOfAnk8h)
{
    std::string font = read_file(sample_path);
    made_sheet made = make_sheet(font, {});
    EXPECT_EQ(made.run.status, 0) << made.run.errors;
    EXPECT_EQ(made.run.errors, "");
    std::vector<ank8h_block> blocks = dotasm_blocks(font);
    ASSERT_EQ(blocks.size(), 158u);
    expect_dots_of(made.png, blocks, 4);
}

// At the smaller scales the grid has no room between the dots, and the
// glyph's cell is shaded instead.
TEST(Sheet, GeneratedFontsHoldTheDotsOfAnk8hAtEveryScale)
{
    std::string font;
    generate_font(font, 60'000); // random dots in every place, codes 00 to FF and round again
    std::vector<ank8h_block> blocks = dotasm_blocks(font);
    ASSERT_GT(blocks.size(), 300u);
    for (int scale : {1, 2, 3, 4, 7}) {
        made_sheet made = make_sheet(font, {"--scale=" + std::to_string(scale)});
        EXPECT_EQ(made.run.status, 0) << made.run.errors;
        expect_dots_of(made.png, blocks, scale);
    }
}

// The hostile font above, and the fonts of the other suites.
TEST(Sheet, HostileFontsShowWhatDotasmEncodes)
{
    std::string font = hostile_font();
    std::vector<ank8h_block> blocks = dotasm_blocks(font);
    ASSERT_EQ(blocks.size(), 3u);
    made_sheet made = make_sheet(font, {"--scale", "3"});
    expect_dots_of(made.png, blocks, 3);
    for (const auto &[what, suite_font] : suite_fonts()) {
        made = make_sheet(suite_font, {"--scale=1"});
        EXPECT_LE(made.run.status, 1) << what << ": " << made.run.errors;
        SCOPED_TRACE(what);
        expect_dots_of(made.png, dotasm_blocks(suite_font), 1);
    }
}

// The sheet of the font's blocks at scale 4 under the text whose
// characters are the glyphs at these positions (-1: none): each character
// inside the picture, its squares ink where its glyph has dots, an empty
// box in the warning colour for none, and no other ink but the glyphs'.
void expect_text_of(const decoded_png &png, const std::vector<ank8h_block> &blocks, const std::vector<long> &text_glyph)
{
    constexpr int scale = 4;
    sheet_geometry geometry = lay_out_sheet(scale, blocks.size(), text_glyph.size());
    ASSERT_EQ(png.width, geometry.width);
    ASSERT_EQ(png.height, geometry.height);
    long dots = 0;
    for (std::size_t i = 0; i < text_glyph.size(); i++) {
        pixel_point at = text_origin(geometry, i);
        ASSERT_LE(at.x + 8 * scale, static_cast<long>(png.width)) << i;
        ASSERT_LE(at.y + 8 * scale, static_cast<long>(png.height)) << i;
        if (text_glyph[i] < 0) {
            EXPECT_EQ(png.at(at.x, at.y), colour(warning_ink)) << i;
        }
        for (int row = 0; row < 8; row++)
            for (int column = 0; column < 8; column++) {
                bool set = text_glyph[i] >= 0 &&
                           blocks[static_cast<std::size_t>(text_glyph[i])].rows[static_cast<std::size_t>(row)] >> column & 1;
                dots += set;
                EXPECT_EQ(png.at(at.x + column * scale + scale / 2, at.y + row * scale + scale / 2) == colour(ink), set)
                    << i << " " << row << " " << column;
            }
    }
    for (const ank8h_block &block : blocks)
        for (std::uint8_t byte : block.rows)
            dots += std::popcount(byte);
    EXPECT_EQ(ink_pixels(png), dots * scale * scale);
}

// A font of five glyphs: the second has a short row, and the fourth
// follows a drawing of itself that has only two rows; the others are clean.
std::string framing_font()
{
    const std::string_view a = "#.#.#.#.", b = ".#.#.#.#", full = "########";
    return glyph(":41", {a, b, a, b, a, b, a, b}) + "\r\n" + glyph(":42", {a, a, a, "##", a, a, a, a}) + "\r\n" +
           glyph(":43", {b, b, b, b, b, b, b, b}) + "\r\n:44\r\n" + cells(full) + "; 0\r\n" + cells(full) +
           "; 1\r\n\r\n" + glyph(":44", {full, a, full, a, full, a, full, a}) + "\r\n" +
           glyph(":45", {a, full, b, full, a, full, b, full});
}

TEST(Sheet, GlyphsThatCheckWarnsAboutAreFramed)
{
    std::string font = framing_font();
    std::vector<ank8h_block> blocks = dotasm_blocks(font);
    ASSERT_EQ(blocks.size(), 5u);
    made_sheet made = make_sheet(font, {});
    EXPECT_EQ(made.run.status, 0);
    EXPECT_EQ(made.run.errors, "font.txt:31:1: note: ':44' is not shown: dotasm drops it (3 of its 9 lines came "
                               "before the header on line 35)\n"
                               "font.txt: note: 2 glyphs are framed for what dotfont check reports: it tells why\n");
    expect_dots_of(made.png, blocks, 4);
    sheet_geometry geometry = lay_out_sheet(4, blocks.size(), 0);
    for (std::size_t position = 0; position < blocks.size(); position++) {
        pixel_point origin = glyph_origin(geometry, position);
        bool framed = position == 1 || position == 3;
        for (pixel_point ring : {pixel_point{origin.x - 2, origin.y - 2}, pixel_point{origin.x + 8 * 4 + 2, origin.y + 8 * 4 + 2}})
            EXPECT_EQ(made.png.at(ring.x, ring.y), colour(framed ? warning_ink : paper)) << position;
    }
}

// The text under the sheet: each character by the first glyph of its
// code, edge to edge; an empty box for a character that has no code on the
// device and for one whose glyph the font lacks; a control character that
// a warning names is shown as its value, a code point past U+FFFF whole.
TEST(Sheet, TextIsSetInTheFontUnderTheSheet)
{
    std::string font = framing_font() + "\r\n" + glyph(":41", {"########", "", "", "", "", "", "", "########"});
    std::vector<ank8h_block> blocks = dotasm_blocks(font);
    made_sheet made = make_sheet(font, {"--text", "EA\tZ\xFF" "B\xF0\x9F\x98\x80"});
    EXPECT_EQ(made.run.status, 1);
    EXPECT_EQ(made.run.errors.substr(0, made.run.errors.find("font.txt:31")),
              "font.txt: warning: '<09>' (U+0009) has no code on the device, which shows ASCII and half-width katakana: "
              "an empty box stands for it\n"
              "font.txt: warning: 'Z' needs the glyph ':5A', which the font lacks: an empty box stands for it\n"
              "font.txt: warning: byte 0xFF of the text is not UTF-8: an empty box stands for it\n"
              "font.txt: warning: '\xF0\x9F\x98\x80' (U+1F600) has no code on the device, which shows ASCII and "
              "half-width katakana: an empty box stands for it\n");
    const std::vector<long> text_glyph = {4, 0, -1, -1, -1, 1, -1};
    expect_text_of(made.png, blocks, text_glyph);
}

// A text longer than the sheet is wide goes on in lines under each other,
// every character whole.
TEST(Sheet, LongTextWrapsInsideTheSheet)
{
    std::string font = framing_font();
    std::vector<ank8h_block> blocks = dotasm_blocks(font);
    std::string text;
    std::vector<long> text_glyph;
    for (int i = 0; i < 50; i++) {
        text += "EAB"[i % 3];
        text_glyph.push_back(std::vector<long>{4, 0, 1}[static_cast<std::size_t>(i % 3)]);
    }
    made_sheet made = make_sheet(font, {"--text=" + text});
    EXPECT_EQ(made.run.status, 0);
    EXPECT_EQ(lay_out_sheet(4, blocks.size(), text.size()).text_lines, 3u);
    expect_text_of(made.png, blocks, text_glyph);
}

// A sheet too tall for a PNG is measured as it is, in 64 bits, and the
// largest scale at which it fits is the one named.
TEST(Sheet, TallestSheetsAreMeasuredAndTheScaleThatFitsFound)
{
    const std::size_t counts[] = {158, 35'500, 80'000'000, 1'000'000'000, 1'000'000'000'000};
    for (std::size_t glyphs : counts) {
        const std::uint64_t at_1 = lay_out_sheet(1, glyphs, 0).height;
        EXPECT_GE(at_1, glyphs / 16) << glyphs; // a row of glyphs is more than a pixel tall
        int fitting = largest_fitting_scale(32, glyphs, 0);
        if (fitting == 0) {
            EXPECT_GT(at_1, png_largest_side) << glyphs;
            continue;
        }
        EXPECT_LE(lay_out_sheet(fitting, glyphs, 0).height, png_largest_side) << glyphs;
        if (fitting < 32) {
            EXPECT_GT(lay_out_sheet(fitting + 1, glyphs, 0).height, png_largest_side) << glyphs;
        }
    }
    EXPECT_EQ(largest_fitting_scale(32, 158, 0), 32);
    EXPECT_LT(largest_fitting_scale(32, 80'000'000, 0), 32);
    EXPECT_GT(largest_fitting_scale(32, 80'000'000, 0), 0);
    EXPECT_EQ(largest_fitting_scale(32, 1'000'000'000'000, 0), 0);
}

// Memory that runs out while the sheet is made: the message names a
// smaller scale, which needs less, and nothing is left behind. A long text
// makes a band of many pixels.
TEST(Sheet, OutOfMemoryNamesASmallerScale)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), framing_font());
    const std::string text(60'000, 'A');
    run_result run = run_dotasm(dir, {.args = {"sheet", "font.txt", "--scale=32", "--text=" + text, "-o", "sheet.png"},
                                      .address_space = 256u << 20,
                                      .program = DOTFONT_BINARY});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "dotfont: not enough memory for the sheet at --scale=32: --scale=16 needs about a quarter "
                          "of it\n");
    EXPECT_EQ(list_dir(dir.work()), std::vector<std::string>{"font.txt"});
}

// A run that fails says why on standard error, exits with 2 and leaves
// nothing behind: no sheet, no temporary file beside it.
TEST(Sheet, FailedRunLeavesNoFile)
{
    const struct {
        std::vector<std::string> args;
        std::string errors;
    } cases[] = {
        {{"sheet", "missing.txt", "-o", "out.png"}, "dotfont: missing.txt: No such file or directory\n"},
        {{"sheet", "a_directory", "-o", "out.png"}, "dotfont: a_directory: Is a directory\n"},
        {{"sheet", "font.txt", "-o", "no_such_directory/out.png"}, "dotfont: no_such_directory/out.png: No such file or directory\n"},
        {{"sheet", "font.txt", "-o", "a_directory"}, "dotfont: a_directory: Is a directory\n"},
        {{"sheet", "font.txt", "--scale=0", "-o", "out.png"}, "dotfont sheet: --scale takes a whole number of pixels a dot from 1 to 32, not '0'\nTry 'dotfont sheet --help'.\n"},
        {{"sheet", "font.txt", "--scale=33", "-o", "out.png"}, "dotfont sheet: --scale takes a whole number of pixels a dot from 1 to 32, not '33'\nTry 'dotfont sheet --help'.\n"},
        {{"sheet", "font.txt", "--scale", "99999999999", "-o", "out.png"}, "dotfont sheet: --scale takes a whole number of pixels a dot from 1 to 32, not '99999999999'\nTry 'dotfont sheet --help'.\n"},
        {{"sheet", "font.txt", "--scale=-4", "-o", "out.png"}, "dotfont sheet: --scale takes a whole number of pixels a dot from 1 to 32, not '-4'\nTry 'dotfont sheet --help'.\n"},
        {{"sheet", "font.txt", "--scale=4x", "-o", "out.png"}, "dotfont sheet: --scale takes a whole number of pixels a dot from 1 to 32, not '4x'\nTry 'dotfont sheet --help'.\n"},
        {{"sheet", "font.txt"}, "dotfont sheet: no output file given: -o FILE.png\nTry 'dotfont sheet --help'.\n"},
        {{"sheet", "-o", "out.png"}, "dotfont sheet: no font source given\nTry 'dotfont sheet --help'.\n"},
    };
    for (const auto &c : cases) {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), framing_font());
        std::filesystem::create_directory(dir.in_work("a_directory"));
        run_result run = run_dotfont(dir, c.args);
        EXPECT_EQ(run.status, 2) << c.args[1];
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.console, "");
        EXPECT_EQ(list_dir(dir.work()), (std::vector<std::string>{"a_directory", "font.txt"})) << c.errors;
        EXPECT_TRUE(list_dir(dir.in_work("a_directory")).empty());
    }
}

// A font source without glyphs still makes a sheet, whose title says so.
TEST(Sheet, FontWithoutGlyphsMakesASheetThatSaysSo)
{
    for (std::string_view font : {"", "\r\n\r\n", ":41\r\n"}) {
        made_sheet made = make_sheet(font, {});
        EXPECT_EQ(made.run.status, 1);
        EXPECT_NE(made.run.errors.find("font.txt: warning: no glyphs: dotasm writes none, and the sheet says so\n"), std::string::npos) << made.run.errors;
        sheet_geometry geometry = lay_out_sheet(4, 0, 0);
        EXPECT_EQ(made.png.width, geometry.width);
        EXPECT_EQ(made.png.height, geometry.height);
        EXPECT_EQ(ink_pixels(made.png), 0);
    }
}

// "-" writes the sheet to standard output.
TEST(Sheet, DashWritesToStandardOutput)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), framing_font());
    run_result run = run_dotfont(dir, {"sheet", "font.txt", "-o", "-"});
    EXPECT_EQ(run.status, 0);
    decoded_png png = decode_png(run.console);
    EXPECT_EQ(png.error, "");
    expect_dots_of(png, dotasm_blocks(framing_font()), 4);
    EXPECT_EQ(list_dir(dir.work()), std::vector<std::string>{"font.txt"});
}

// A pipe named as FILE is written into, not replaced by a file renamed
// over it: the same holds for a device such as /dev/null. The small sheet
// fits in the pipe, read once the run has ended.
TEST(Sheet, PipeAsFileIsWrittenInPlace)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), framing_font());
    const std::string fifo = dir.in_work("sheet.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    run_result run = run_dotfont(dir, {"sheet", "font.txt", "-o", "sheet.png"});
    std::string received;
    char buf[4096];
    for (ssize_t n; (n = read(reader, buf, sizeof buf)) > 0;)
        received.append(buf, static_cast<std::size_t>(n));
    close(reader);
    EXPECT_EQ(run.status, 0) << run.errors;
    struct stat st;
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    decoded_png png = decode_png(received);
    EXPECT_EQ(png.error, "");
    expect_dots_of(png, dotasm_blocks(framing_font()), 4);
    EXPECT_EQ(list_dir(dir.work()), (std::vector<std::string>{"font.txt", "sheet.png"}));
}

// The README's picture is what the current build makes of the current
// sample, pixel for pixel (the compressed bytes may differ with zlib).
TEST(Sheet, ReadmePictureIsWhatTheBuildMakes)
{
    scratch_dir dir;
    run_result run = run_dotasm(dir, {.args = {DOTASM_SOURCE_DIR "/docs/make_pictures.sh", DOTFONT_BINARY, dir.work()},
                                      .program = "/bin/bash"});
    ASSERT_EQ(run.status, 0) << run.errors;
    decoded_png made = decode_png(read_file(dir.in_work("ascii_kana8x8.png")));
    decoded_png committed = decode_png(read_file(DOTASM_SOURCE_DIR "/docs/ascii_kana8x8.png"));
    ASSERT_EQ(made.error, "");
    ASSERT_EQ(committed.error, "");
    EXPECT_EQ(made.width, committed.width);
    EXPECT_EQ(made.height, committed.height);
    EXPECT_TRUE(made.pixels == committed.pixels) << "run docs/make_pictures.sh and commit docs/ascii_kana8x8.png";
}

} // namespace

namespace {

// A file that is not Shift-JIS: the sheet is blank, and its note says why
// as dotfont check does.
TEST(Sheet, NoteSaysWhatCheckSaysOfAFileNotInShiftJis)
{
    std::string utf8 = ":41\n";
    for (int row = 0; row < 8; row++)
        utf8 += "\u3000\u3000＠＠＠\u3000\u3000\u3000; " + std::to_string(row) + "\n";
    std::string utf16 = "\xFF\xFE";
    for (char c : ":41\n" + std::string(8, '\n'))
        utf16 += std::string{c, '\0'};
    const struct {
        std::string font, what;
    } cases[] = {{utf8, "UTF-8"}, {"\xEF\xBB\xBF" + utf8, "UTF-8"}, {utf16, "UTF-16"}};
    for (const auto &c : cases) {
        made_sheet made = make_sheet(c.font, {});
        EXPECT_EQ(made.run.status, 0);
        EXPECT_NE(("\n" + made.run.errors)
                      .find("\nfont.txt: note: this file is " + c.what + ", not Shift-JIS: dotasm finds no " +
                            sjis("'＠'") +
                            " in it, so every glyph is blank; dotfont check tells how to "
                            "convert it\n"),
                  std::string::npos)
            << made.run.errors;
        EXPECT_EQ(ink_pixels(made.png), 0);
    }
}

// A name beyond ASCII is drawn with one '?' a character in the title, as
// the same font under a name of as many '?' is.
TEST(Sheet, TitleShowsOneQuestionMarkForEachCharacterOfTheName)
{
    scratch_dir dir;
    std::string font = glyph_of_code(0x41);
    write_file(dir.in_work("フォント.txt"), font);
    write_file(dir.in_work("????.txt"), font);
    ASSERT_EQ(run_dotfont(dir, {"sheet", "フォント.txt", "-o", "a.png"}).status, 0);
    ASSERT_EQ(run_dotfont(dir, {"sheet", "????.txt", "-o", "b.png"}).status, 0);
    EXPECT_EQ(read_file(dir.in_work("a.png")), read_file(dir.in_work("b.png")));
}

} // namespace
