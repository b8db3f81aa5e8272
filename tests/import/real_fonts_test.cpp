// SPDX-License-Identifier: MIT
// Fonts that nobody here drew, from Debian's packages, imported and run
// through dotasm: ANK8H.FNT must hold each font's own bitmaps, as read here
// by other programs (pcf2bdf, psfgettable, bdf2psf) and a few lines of
// parsing, with the leftmost dot in the least significant bit.
#include "gzip_bytes.h"
#include "import_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

const std::string misc_fonts = "/usr/share/fonts/X11/misc/";

using glyph_table = std::map<std::uint32_t, std::array<std::uint8_t, 8>>;

// The byte codes of the ANK set and the code points that they show.
std::vector<std::pair<int, std::uint32_t>> ank_characters()
{
    std::vector<std::pair<int, std::uint32_t>> characters;
    for (int code = 0x20; code <= 0x7E; code++)
        characters.push_back({code, static_cast<std::uint32_t>(code)});
    for (int code = 0xA1; code <= 0xDF; code++)
        characters.push_back({code, static_cast<std::uint32_t>(0xFF61 + code - 0xA1)});
    return characters;
}

enum class font_codes { unicode, byte_codes };

// What ANK8H.FNT should hold for the ANK set: the font's glyph of each
// character (of each code, for a font of byte codes), a blank one for a
// character it lacks.
std::vector<ank8h_block> expected_ank(const glyph_table &font, font_codes codes = font_codes::unicode)
{
    std::vector<ank8h_block> glyphs;
    for (auto [code, character] : ank_characters()) {
        auto found = font.find(codes == font_codes::unicode ? character : static_cast<std::uint32_t>(code));
        glyphs.push_back({header_of(code), found == font.end() ? std::array<std::uint8_t, 8>{} : found->second});
    }
    return glyphs;
}

std::string shell(const std::string &command)
{
    scratch_dir dir;
    program_run run = run_program(dir, "/bin/sh", {"-c", command});
    EXPECT_EQ(run.status, 0) << command << ": " << run.errors;
    return run.output;
}

// A BDF font's glyphs by their ENCODING, each placed by FONT_ASCENT and its
// BBX in an 8x8 cell, `raise` rows higher. A dot outside the cell fails the
// test unless `crop`, which drops it.
glyph_table bdf_glyphs(const std::string &bdf, int raise = 0, bool crop = false)
{
    glyph_table glyphs;
    std::istringstream in(bdf);
    std::string line;
    int ascent = 0, width = 0, height = 0, x_offset = 0, y_offset = 0;
    long code = -1;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "FONT_ASCENT")
            words >> ascent;
        else if (keyword == "ENCODING")
            words >> code;
        else if (keyword == "BBX")
            words >> width >> height >> x_offset >> y_offset;
        else if (keyword == "BITMAP" && code >= 0) {
            std::array<std::uint8_t, 8> &rows = glyphs[static_cast<std::uint32_t>(code)];
            for (int y = 0; y < height && std::getline(in, line); y++) {
                unsigned long bits = std::stoul(line, nullptr, 16);
                int row = ascent - (y_offset + height) + y - raise;
                for (int x = 0; x < width; x++) {
                    int column = x_offset + x;
                    bool inside = row >= 0 && row < 8 && column >= 0 && column < 8;
                    if (bits >> (line.size() * 4 - 1 - x) & 1) {
                        EXPECT_TRUE(inside || crop) << "glyph " << code;
                        if (inside)
                            rows[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(1u << column);
                    }
                }
            }
        }
    }
    return glyphs;
}

glyph_table pcf_glyphs(const std::string &pcf, int raise = 0, bool crop = false)
{
    return bdf_glyphs(shell("pcf2bdf " + shell_quoted(pcf)), raise, crop);
}

// A PSF 1 font of 8x8 glyphs: its bitmaps from the file, its characters
// from psfgettable; a character shown by several glyphs takes the first.
glyph_table psf1_glyphs(const std::string &psf)
{
    glyph_table glyphs;
    std::istringstream table(shell("psfgettable " + shell_quoted(psf)));
    std::string line;
    std::string bytes = read_file(psf);
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string position, character;
        words >> position;
        std::size_t glyph = std::stoul(position, nullptr, 16);
        while (words >> character) {
            if (character.find(',') != std::string::npos)
                continue; // a sequence
            std::array<std::uint8_t, 8> rows{};
            for (std::size_t r = 0; r < 8; r++)
                rows[r] = lsb_first(static_cast<unsigned char>(bytes[4 + glyph * 8 + r]));
            glyphs.emplace(static_cast<std::uint32_t>(std::stoul(character.substr(2), nullptr, 16)), rows);
        }
    }
    return glyphs;
}

void expect_imported(const std::string &font, const std::vector<std::string> &options,
                     const std::vector<ank8h_block> &expected)
{
    program_run import;
    std::vector<ank8h_block> got = import_and_assemble(font, options, import);
    EXPECT_LE(import.status, 1) << font << ": " << import.errors;
    ASSERT_EQ(got.size(), expected.size()) << font;
    for (std::size_t i = 0; i < got.size(); i++)
        EXPECT_EQ(got[i], expected[i]) << font << " glyph " << expected[i].header;
}

TEST(RealFonts, PcfFontsOfEightRowsOrFewerGiveTheirBitmaps)
{
    for (const char *name : {"clR8x8", "clB8x8", "clI8x8", "clR7x8", "clR6x8", "clR5x8", "clR6x6", "clR5x6",
                             "clR4x6", "5x8", "5x7", "4x6", "micro"}) {
        std::string font = misc_fonts + name + ".pcf.gz";
        expect_imported(font, {}, expected_ank(pcf_glyphs(font)));
    }
}

// A JIS X 0201 font has no Unicode map: its katakana come by their byte
// codes, whether its CHARSET_REGISTRY says JIS X 0201 (in either case) or
// only its XLFD name does, its properties saying ISO 8859-1. The same font
// as BDF, from pcf2bdf, gives the same. Its glyphs are taller than 8 rows,
// so they are raised and cropped.
TEST(RealFonts, JisX0201PcfAndBdfAreReadByByteCodes)
{
    const std::pair<const char *, int> fonts[] = {
        {"7x14-JISX0201.1976-0", 4},      {"mplus_j10r-jisx0201", 1}, {"mplus_j10b-jisx0201", 1},
        {"mplus_h10b-jisx0201", 1},       {"mplus_h10r-jisx0201", 1}, {"mplus_f12r-jisx0201", 3},
        {"mplus_f12b-jisx0201", 3},       {"mplus_h12r-jisx0201", 3}, {"mplus_h12b-jisx0201", 3}};
    for (const auto &[name, raise] : fonts) {
        scratch_dir dir;
        std::string pcf = misc_fonts + name + ".pcf.gz", bdf = dir.in_work("font.bdf");
        shell("pcf2bdf -o " + shell_quoted(bdf) + " " + shell_quoted(pcf));
        glyph_table glyphs = bdf_glyphs(read_file(bdf), raise, true);
        ASSERT_NE(glyphs[0xB1], (std::array<std::uint8_t, 8>{})) << name; // 'ｱ' has dots in the cell
        std::vector<ank8h_block> expected = expected_ank(glyphs, font_codes::byte_codes);
        for (const std::string &font : {pcf, bdf}) {
            program_run import;
            std::vector<ank8h_block> got = import_and_assemble(font, {"--offset=0,-" + std::to_string(raise), "--crop"},
                                                             import);
            EXPECT_EQ(import.status, 0) << font << ": " << import.errors; // every ANK code is there
            EXPECT_EQ(got, expected) << font;
        }
    }
}

// Console fonts without a Unicode table, psfgettable finding no character
// for any glyph: their glyphs past 0x7F are a code page's letters and
// lines, never taken for katakana. ASCII comes by position.
TEST(RealFonts, ConsolePsfWithoutUnicodeTableGivesAsciiAndNoKatakana)
{
    for (const char *name : {"cp850-8x8", "cp865-8x8", "alt-8x8", "koi8-8x8", "koi8r-8x8", "gr737-8x8", "gr8x8",
                             "iso01a-8x8", "lat2-08", "lat9-08"}) {
        scratch_dir dir;
        std::string gz = std::string("/usr/share/consolefonts/") + name + ".psf.gz";
        std::string plain = dir.in_work("font.psf");
        write_file(plain, gunzip(gz));
        EXPECT_TRUE(psf1_glyphs(plain).empty()) << name << " has a Unicode table";
        std::string bytes = read_file(plain);
        ASSERT_EQ(bytes.substr(0, 4), std::string("\x36\x04\x00\x08", 4)) << name; // 256 glyphs of 8 rows
        glyph_table ascii;
        for (std::uint32_t code = 0x20; code <= 0x7E; code++)
            for (std::size_t r = 0; r < 8; r++)
                ascii[code][r] = lsb_first(static_cast<unsigned char>(bytes[4 + code * 8 + r]));
        program_run import;
        EXPECT_EQ(import_and_assemble(gz, {}, import), expected_ank(ascii, font_codes::byte_codes)) << name;
        EXPECT_EQ(import.status, 1) << name;
        EXPECT_EQ(import.errors, gz + ": warning: no glyph for 0xA1-0xDF: written blank; the font has no Unicode "
                                      "table and no character set known to be JIS X 0201, so its glyphs past 0x7F "
                                      "are not taken [-Wmissing-glyph]\n");
    }
}

// A Latin or Cyrillic PCF has no Unicode map either, but its upper half is
// letters, not katakana: its ASCII glyphs come by byte code, the katakana
// are missing.
TEST(RealFonts, LatinAndCyrillicPcfGiveAsciiAndNoLettersForKatakana)
{
    for (auto [name, character_set] : {std::pair{"5x8-ISO8859-2", "ISO8859-2"}, std::pair{"5x8-KOI8-R", "KOI8-R"},
                                        std::pair{"4x6-ISO8859-5", "ISO8859-5"}}) {
        std::string font = misc_fonts + name + ".pcf.gz";
        glyph_table glyphs = pcf_glyphs(font);
        ASSERT_GT(glyphs.count(0xA1), 0u) << name; // a letter the import must not take
        std::erase_if(glyphs, [](const auto &glyph) { return glyph.first > 0x7F; });
        program_run import;
        EXPECT_EQ(import_and_assemble(font, {}, import), expected_ank(glyphs, font_codes::byte_codes)) << name;
        EXPECT_EQ(import.status, 1) << name;
        EXPECT_EQ(import.errors, font + ": warning: no glyph for 0xA1-0xDF: written blank; the font's character "
                                        "set is " + character_set + ", not JIS X 0201, so its glyphs past 0x7F are "
                                        "not taken [-Wmissing-glyph]\n");
    }
}

TEST(RealFonts, ConsolePsfFontsGiveTheirBitmaps)
{
    for (const char *name : {"Lat15", "Lat2", "Lat7", "Lat38", "CyrSlav", "Greek", "Hebrew", "Arabic", "Uni2"}) {
        scratch_dir dir;
        std::string gz = std::string("/usr/share/consolefonts/") + name + "-VGA8.psf.gz";
        std::string plain = dir.in_work("font.psf");
        write_file(plain, gunzip(gz));
        glyph_table glyphs = psf1_glyphs(plain);
        ASSERT_GT(glyphs.size(), 200u) << name;
        expect_imported(gz, {}, expected_ank(glyphs));
    }
}

// The same BDF through FreeType, and as the PSF that bdf2psf makes of it
// through our PSF reader: both give the BDF's bitmaps.
TEST(RealFonts, BdfThroughFreetypeAndItsPsfFromBdf2psfAgree)
{
    // PSF 1 for the font of 8 columns, PSF 2 (--fb) for the narrower ones.
    for (const char *name : {"clR8x8", "5x8", "clR6x6"}) {
        scratch_dir dir;
        std::string bdf = dir.in_work("font.bdf"), psf = dir.in_work("font.psf");
        shell("pcf2bdf -o " + shell_quoted(bdf) + " " + shell_quoted(misc_fonts + name + ".pcf.gz"));
        shell(std::string("bdf2psf ") + (name == std::string("clR8x8") ? "" : "--fb ") + shell_quoted(bdf) +
              " /usr/share/bdf2psf/standard.equivalents /usr/share/bdf2psf/ascii.set 256 " + shell_quoted(psf));
        std::vector<ank8h_block> expected = expected_ank(bdf_glyphs(read_file(bdf)));
        expect_imported(bdf, {}, expected);
        ASSERT_EQ(read_file(psf).substr(0, 2), name == std::string("clR8x8") ? "\x36\x04" : "\x72\xB5");
        expect_imported(psf, {}, expected);
    }
}

std::string from_header(const std::string &font, const char *header)
{
    return font.substr(font.find(header));
}

TEST(RealFonts, MisakiFullWidthKatakanaAreTheSampleKatakana)
{
    scratch_dir dir;
    const std::string sample = read_file(DOTASM_SOURCE_DIR "/examples/ascii_kana8x8.txt");
    program_run run = run_dotfont(dir, {"--kana=full", "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(from_header(run.output, ":A1\r\n"), from_header(sample, ":A1\r\n"));

    program_run import;
    std::vector<ank8h_block> got =
        import_and_assemble("/usr/share/fonts/truetype/misaki/misaki_gothic.ttf", {"--kana=full"}, import);
    write_file(dir.in_work("font.txt"), sample);
    ASSERT_EQ(run_program(dir, DOTASM_BINARY, {"font.txt"}).status, 0);
    std::vector<ank8h_block> sample_glyphs = blocks_of_ank8h(read_file(dir.in_work("ANK8H.FNT")));
    ASSERT_EQ(got.size(), 158u);
    ASSERT_EQ(sample_glyphs.size(), 158u);
    EXPECT_TRUE(std::equal(got.begin() + 95, got.end(), sample_glyphs.begin() + 95));
}

// Unifont's .hex file, through the .hex reader: glyphs of 8x16 dots, cut to
// their top 8 rows by --crop, each row read here from its two digits.
TEST(RealFonts, UnifontHexCroppedGivesTheTopRowsOfItsGlyphs)
{
    const std::string font = "/usr/share/unifont/unifont.hex";
    glyph_table glyphs;
    std::istringstream lines(read_file(font));
    for (std::string line; std::getline(lines, line);) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos || line.size() - colon - 1 != 32)
            continue; // the double-width glyphs: none is an ANK character
        auto code = static_cast<std::uint32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
        std::array<std::uint8_t, 8> &rows = glyphs[code];
        for (std::size_t r = 0; r < 8; r++)
            rows[r] = lsb_first(static_cast<unsigned>(std::stoul(line.substr(colon + 1 + 2 * r, 2), nullptr, 16)));
    }
    ASSERT_GT(glyphs.size(), 5000u);
    program_run import;
    EXPECT_EQ(import_and_assemble(font, {"--crop"}, import), expected_ank(glyphs));
    EXPECT_EQ(import.status, 0) << import.errors;
}

// Unifont's PCF, which stays compressed while FreeType reads it: its
// tables and glyphs lie megabytes apart, behind and ahead of each other.
TEST(RealFonts, UnifontPcfCroppedGivesTheTopRowsOfItsGlyphs)
{
    const std::string font = misc_fonts + "unifont.pcf.gz";
    glyph_table glyphs = pcf_glyphs(font, 0, true);
    ASSERT_GT(glyphs.size(), 50000u);
    program_run import;
    EXPECT_EQ(import_and_assemble(font, {"--crop"}, import), expected_ank(glyphs));
    EXPECT_EQ(import.status, 0) << import.errors;
}

TEST(RealFonts, FontsLargerThanTheCellGiveTheSizeErrorNamingTheStrikes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/share/fonts/opentype/terminus/terminus-normal.otb",
         "larger than the 8x8 cell (the file has 6x12 (12 pixels per em), 7x14 (14 pixels per em)"},
        {misc_fonts + "unifont.pcf.gz", "is 8x16 dots, larger than the 8x8 cell (the file has 8x16 (16 pixels per em))"},
        {"/usr/share/consolefonts/Lat15-Terminus16.psf.gz", "is 8x16 dots, larger than the 8x8 cell (the file has 8x16)"},
        {"/usr/share/unifont/unifont.hex", "is 8x16 dots, larger than the 8x8 cell (the file has 16x16, 8x16)"},
    };
    for (const auto &[font, message] : cases) {
        scratch_dir dir;
        program_run run = run_dotfont(dir, {font, "-o", "font.txt"});
        EXPECT_EQ(run.status, 2) << font;
        EXPECT_TRUE(run.errors.starts_with(font + ": error: the glyph of 0x")) << run.errors;
        EXPECT_NE(run.errors.find(message), std::string::npos) << run.errors;
        EXPECT_TRUE(list_dir(dir.work()).empty()) << font;
        EXPECT_LE(run_dotfont(dir, {font, "--crop", "-o", "font.txt"}).status, 1) << font;
    }
}

} // namespace
