// SPDX-License-Identifier: MIT
// dotfont export, new and diff run as a user runs them, in a fresh
// directory, their outputs read back by programs other than dotfont: the
// C compiler, GNU as, bdftopcf and pcf2bdf, psfgettable; and by import.
#include "source/drawn_writer.h"
#include "import_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// The macro must be a string literal, since the path is formed by joining adjacent literals.
// Several tests count on this font holding exactly 0x20-0x7E and 0xA1-0xDF, 95 + 63 = 158 glyphs,
// and on the drawing of 0x41; changing the sample means changing their numbers.
const std::string sample_path = DOTASM_SOURCE_DIR "/examples/ascii_kana8x8.txt";

// The subcommand's name is the first of the arguments here, whereas the calls of run_dotfont pass
// import's arguments without one.
program_run run_subcommand(const scratch_dir &dir, const std::vector<std::string> &args)
{
    return run_program(dir, DOTFONT_BINARY, args);
}

// The glyph that tells every swap of bit, byte and axis apart: a dot at
// the top left, one at the right end of row 1, and row 4 full.
constexpr std::array<std::uint8_t, 8> asymmetric_rows = {0x01, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00};

// With a single glyph, an export of the font's own range is just eight bytes, so a test can
// compare the whole output with one layout_case.
std::string asymmetric_font()
{
    return write_drawn_font({{0x41, asymmetric_rows}});
}

// Export options and the eight bytes that asymmetric_rows must become under them.
struct layout_case {
    std::vector<std::string> options;
    std::array<std::uint8_t, 8> bytes;
};

// Works on its own copy of the array, so the caller's bytes stay as they are. The cast is needed
// because ~ widens to int: ~0x01 is -2, which becomes 0xFE.
std::array<std::uint8_t, 8> inverted(std::array<std::uint8_t, 8> bytes)
{
    for (std::uint8_t &byte : bytes)
        byte = static_cast<std::uint8_t>(~byte);
    return bytes;
}

// In the column layout each byte is one column, with the top row in bit 0, or in bit 7 under msb.
// Column 0 has dots in rows 0 and 4, giving 0x11 or 0x88; column 7 has them in rows 1 and 4,
// giving 0x12 or 0x48; the six between have row 4 alone, 0x10 or 0x08. The first two cases expect
// the same bytes, which pins the defaults to lsb and rows.
std::vector<layout_case> layout_cases()
{
    std::vector<layout_case> cases = {
        {{}, asymmetric_rows},
        {{"--bit-order=lsb", "--layout=rows"}, asymmetric_rows},
        {{"--bit-order=msb"}, {0x80, 0x01, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},
        {{"--layout=columns"}, {0x11, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x12}},
        {{"--layout=columns", "--bit-order=msb"}, {0x88, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x48}},
    };
    // Doubles the five cases to ten. The count is taken before the loop because the vector grows
    // inside it; reading the size afresh would never end. Each case is copied out first, as
    // push_back may move the elements.
    for (std::size_t i = 0, n = cases.size(); i < n; i++) {
        layout_case with_invert = cases[i];
        with_invert.options.push_back("--invert");
        with_invert.bytes = inverted(with_invert.bytes);
        cases.push_back(with_invert);
    }
    return cases;
}

// Labels a failed case in the test messages; an empty option list would otherwise leave the
// message without a word.
std::string joined(const std::vector<std::string> &words)
{
    std::string text;
    for (const std::string &word : words)
        text += (text.empty() ? "" : " ") + word;
    return text.empty() ? "(defaults)" : text;
}

// The length is passed explicitly because the glyph bytes contain zeros; built from the pointer
// alone, the string would end at the first of them, after two bytes for asymmetric_rows.
std::string as_bytes(const std::array<std::uint8_t, 8> &bytes)
{
    return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

// Looks in three fixed folders in this order, without consulting PATH. An empty string means not
// found, so callers assert on it before running anything.
std::string program_path(const char *name)
{
    for (const char *folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
        if (std::filesystem::exists(std::string(folder) + name))
            return std::string(folder) + name;
    return {};
}

// The whole file is compared, so a header, padding or a second glyph in the image would fail as
// surely as a wrong bit.
TEST(Export, EveryLayoutOfTheRomImage)
{
    for (const layout_case &c : layout_cases()) {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), asymmetric_font());
        std::vector<std::string> args = {"export", "-f", "bin", "font.txt", "-o", "font.bin"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        program_run run = run_subcommand(dir, args);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(read_file(dir.in_work("font.bin")), as_bytes(c.bytes)) << joined(c.options);
    }
}

// The header compiled as C and as C++ with every warning an error, and its
// table printed by the compiled program.
TEST(Export, CHeaderCompilesCleanlyAndHoldsTheLaidOutBytes)
{
    std::string gcc = program_path("gcc"), gxx = program_path("g++");
    ASSERT_FALSE(gcc.empty() || gxx.empty()) << "the test command installs g++";
    for (const layout_case &c : layout_cases()) {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), asymmetric_font());
        std::vector<std::string> args = {"export", "-f", "c", "--name", "ank", "font.txt", "-o", "ank.h"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(run_subcommand(dir, args).status, 0);
        // The program prints the range macros and then every byte of the table. Looping up to
        // sizeof ank makes the length part of the output, so surplus bytes show up as well as
        // wrong ones.
        write_file(dir.in_work("print.c"), "#include <stdio.h>\n#include \"ank.h\"\n"
                                           "int main(void)\n{\n    unsigned i;\n"
                                           "    printf(\"%X %X\", ANK_FIRST, ANK_LAST);\n"
                                           "    for (i = 0; i < sizeof ank; i++)\n        printf(\" %02X\", ank[i]);\n"
                                           "    return 0;\n}\n");
        for (const std::string &compiler : {gcc, gxx}) {
            // The same print.c is built twice, with -x choosing the language in place of the .c
            // suffix. The second build replaces the first program, which has already been run by
            // then.
            program_run built = run_program(dir, compiler.c_str(),
                                            {"-Wall", "-Wextra", "-pedantic", "-Werror", "-x",
                                             compiler == gcc ? "c" : "c++", "print.c", "-o", "print"});
            ASSERT_EQ(built.status, 0) << built.errors;
            // The font holds 0x41 alone, so first and last code are both 41. For the default
            // layout the full text is "41 41 01 80 00 00 FF 00 00 00".
            std::string expected = "41 41";
            for (std::uint8_t byte : c.bytes) {
                char hex[4];
                std::snprintf(hex, sizeof hex, " %02X", byte);
                expected += hex;
            }
            EXPECT_EQ(run_program(dir, dir.in_work("print").c_str(), {}).output, expected) << joined(c.options);
        }
    }
}

// No --name is given, so the macro prefix comes from the file name, ascii_kana8x8.txt. The table
// runs without gaps from 0x20 to 0xDF, and codes the sample lacks, such as 0x80, hold the fill
// byte 0xAA, so that a glyph can be found by its distance from the first code.
TEST(Export, CHeaderOfTheSampleIndexesEveryCodeOfItsRange)
{
    scratch_dir dir;
    program_run run = run_subcommand(dir, {"export", "-f", "c", sample_path, "--fill=AA"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("#define ASCII_KANA8X8_FIRST 0x20\n#define ASCII_KANA8X8_LAST 0xDF\n"),
              std::string::npos);
    EXPECT_NE(run.output.find("    0x1C, 0x22, 0x22, 0x22, 0x3E, 0x22, 0x22, 0x00, /* 0x41 'A' */\n"),
              std::string::npos);
    EXPECT_NE(run.output.find("    0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, /* 0x80 */\n"), std::string::npos);
    // After C++ unescaping, the text sought has two backslashes between the quotes: the header
    // writes the character 0x5C escaped.
    EXPECT_NE(run.output.find("/* 0x5C '\\\\' */"), std::string::npos);
    EXPECT_NE(run.output.find("/* 0xB1 'ｱ' */"), std::string::npos);
}

// The ROM image's bytes as `dotfont list` gives the rows: glyph by glyph,
// the fill where the sample has no code.
TEST(Export, RomImageOfARangeIsTheListedRowsInCodeOrder)
{
    scratch_dir dir;
    program_run listed = run_subcommand(dir, {"list", sample_path});
    ASSERT_EQ(listed.status, 0);
    // Starts as 256 glyphs of 0xFF, the same byte as --fill below, so codes that the list does not
    // name already have their expected value.
    std::string expected(8 * 0x100, '\xFF');
    std::istringstream lines(listed.output);
    // Each listed line is a position, a header such as ":41", and eight hexadecimal bytes. The
    // position is read only to step over it, and substr(1) drops the colon before the code is
    // parsed.
    for (std::string position, header; lines >> position >> header;) {
        int code = std::stoi(header.substr(1), nullptr, 16);
        for (int row = 0; row < 8; row++) {
            std::string byte;
            lines >> byte;
            // A glyph starts at its code times eight: 0x41 row 0 is byte 520 of the image.
            expected[static_cast<std::size_t>(code * 8 + row)] = static_cast<char>(std::stoi(byte, nullptr, 16));
        }
    }
    ASSERT_EQ(run_subcommand(dir, {"export", "-f", "bin", "--range", "00-FF", "--fill", "FF", sample_path, "-o",
                                   "rom.bin"})
                  .status,
              0);
    EXPECT_EQ(read_file(dir.in_work("rom.bin")), expected);
    // An image starts at the first code of its range, not at code 0, so 41-42 is just the 16 bytes
    // that stand at offset 520 of the full one.
    ASSERT_EQ(run_subcommand(dir, {"export", "-f", "bin", "--range=41-42", sample_path, "-o", "ab.bin"}).status, 0);
    EXPECT_EQ(read_file(dir.in_work("ab.bin")), expected.substr(0x41 * 8, 16));
}

// Each assembler that Debian has, the old COFF one for H8 among them, and
// the H8 one the suite builds where DOTFONT_TEST_H8300_TOOLS names its
// folder, takes the GNU as source and puts the laid-out bytes in the named
// section.
TEST(Export, GasSourceAssemblesToTheGlyphBytes)
{
    struct assembler {
        std::string as, objcopy;
    };
    std::vector<assembler> assemblers = {{program_path("sh-elf-as"), program_path("sh-elf-objcopy")},
                                         {program_path("h8300-hms-as"), program_path("h8300-hms-objcopy")}};
    // The assignment replaces the whole list: with the variable set, only the tools in that folder
    // are tried and the packaged assemblers are not needed.
    if (const char *built = std::getenv("DOTFONT_TEST_H8300_TOOLS"))
        assemblers = {{std::string(built) + "/h8300-elf-as", std::string(built) + "/h8300-elf-objcopy"}};
    for (const assembler &tools : assemblers) {
        // A program that program_path did not find is an empty path, for which exists is false, so
        // a missing tool fails here with the package names instead of at the first run.
        ASSERT_TRUE(std::filesystem::exists(tools.as) && std::filesystem::exists(tools.objcopy))
            << "the test command installs binutils-sh-elf and binutils-h8300-hms: " << tools.as;
        for (const layout_case &c : layout_cases()) {
            scratch_dir dir;
            // Code 0x42 is left out on purpose: the source must still hold eight bytes for it.
            // They are expected as zeros in every case, with --invert too, so the default fill is
            // not inverted along with the glyphs.
            write_file(dir.in_work("font.txt"), write_drawn_font({{0x41, asymmetric_rows}, {0x43, asymmetric_rows}}));
            std::vector<std::string> args = {"export", "-f", "gas", "--section", ".text", "font.txt", "-o", "font.s"};
            args.insert(args.end(), c.options.begin(), c.options.end());
            ASSERT_EQ(run_subcommand(dir, args).status, 0);
            program_run as_run = run_program(dir, tools.as.c_str(), {"font.s", "-o", "font.o"});
            ASSERT_EQ(as_run.status, 0) << tools.as << ": " << as_run.errors;
            // Warnings of the assembler do not change its exit status, so its error output must be
            // empty as well.
            EXPECT_EQ(as_run.errors, "") << tools.as;
            // Extracts the raw contents of .text alone, which works only because the export was
            // told to use that section name.
            program_run copied =
                run_program(dir, tools.objcopy.c_str(), {"-O", "binary", "-j", ".text", "font.o", "font.bin"});
            ASSERT_EQ(copied.status, 0) << copied.errors;
            EXPECT_EQ(read_file(dir.in_work("font.bin")), as_bytes(c.bytes) + std::string(8, '\0') + as_bytes(c.bytes))
                << tools.as << " " << joined(c.options);
        }
    }
}

// Fonts written by export and read back by import give the glyphs of the
// source, code for code.
TEST(Export, FontFormatsReadBackByImportAsTheSource)
{
    // Each name serves both as the -f value and as the file's extension; import is given no
    // --format and must recognise the file itself. Its output is compared with the sample byte for
    // byte, so layout and line ends count as well as dots.
    for (const char *format : {"bdf", "psf", "hex"}) {
        scratch_dir dir;
        std::string file = std::string("font.") + format;
        program_run exported = run_subcommand(dir, {"export", "-f", format, sample_path, "-o", file});
        EXPECT_EQ(exported.status, 0) << format << ": " << exported.errors;
        program_run imported = run_dotfont(dir, {file});
        EXPECT_EQ(imported.status, 0) << format << ": " << imported.errors;
        EXPECT_EQ(imported.output, read_file(sample_path)) << format;
    }
}

// A ROM image in each layout reads back through --format=raw given the
// same layout.
TEST(Export, RomImageReadsBackAsRawDumpInEveryLayout)
{
    // Two bit orders, two axes and inversion on or off make eight layouts, each applied to both
    // the export and the import.
    for (const char *bit_order : {"--bit-order=lsb", "--bit-order=msb"})
        for (const char *axis : {"--layout=rows", "--layout=columns"})
            for (bool invert : {false, true}) {
                std::vector<std::string> layout = {bit_order, axis};
                if (invert)
                    layout.push_back("--invert");
                scratch_dir dir;
                // The image carries no codes, so the full range is written to make a glyph's
                // position equal its code. Without it the image would start at 0x20 and every
                // glyph would be read 0x20 places too low.
                std::vector<std::string> out = {"export", "-f", "bin", "--range=00-FF", sample_path, "-o", "rom.bin"};
                out.insert(out.end(), layout.begin(), layout.end());
                ASSERT_EQ(run_subcommand(dir, out).status, 0);
                std::vector<std::string> in = {"--format=raw", "rom.bin"};
                in.insert(in.end(), layout.begin(), layout.end());
                program_run back = run_dotfont(dir, in);
                EXPECT_EQ(back.status, 0) << back.errors;
                // Equality with the sample also demands that the 98 positions without a glyph in
                // the source do not come back as glyphs.
                EXPECT_EQ(back.output, read_file(sample_path)) << joined(layout);
            }
}

// "ENCODING 65" and its BITMAP rows, from pcf2bdf's text.
std::map<int, std::vector<std::string>> bdf_bitmaps(const std::string &bdf)
{
    // A small state machine: ENCODING sets the code for the rows to come, and lines count as rows
    // only between BITMAP and ENDCHAR. Properties and metrics are passed over, and a glyph without
    // rows gets no entry. Rows stay as text, so comparisons depend on the case of the hexadecimal
    // digits.
    std::map<int, std::vector<std::string>> bitmaps;
    std::istringstream lines(bdf);
    int code = -1;
    bool in_bitmap = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("ENCODING ", 0) == 0)
            code = std::stoi(line.substr(9));
        else if (line == "BITMAP")
            in_bitmap = true;
        else if (line == "ENDCHAR")
            in_bitmap = false;
        else if (in_bitmap)
            bitmaps[code].push_back(line);
    }
    return bitmaps;
}

TEST(Export, BdfThroughBdftopcfAndPcf2bdfKeepsEveryGlyph)
{
    std::string bdftopcf = program_path("bdftopcf"), pcf2bdf = program_path("pcf2bdf");
    ASSERT_FALSE(bdftopcf.empty() || pcf2bdf.empty()) << "the test command installs xfonts-utils and pcf2bdf";
    scratch_dir dir;
    ASSERT_EQ(run_subcommand(dir, {"export", "-f", "bdf", sample_path, "-o", "font.bdf"}).status, 0);
    program_run to_pcf = run_program(dir, bdftopcf.c_str(), {"-o", "font.pcf", "font.bdf"});
    ASSERT_EQ(to_pcf.status, 0) << to_pcf.errors;
    program_run back = run_program(dir, pcf2bdf.c_str(), {"font.pcf"});
    ASSERT_EQ(back.status, 0) << back.errors;
    EXPECT_NE(back.output.find("CHARSET_REGISTRY \"JISX0201.1976\""), std::string::npos);
    std::map<int, std::vector<std::string>> bitmaps = bdf_bitmaps(back.output);
    // The count is checked before the lookup of 0x41, because operator[] would add an empty entry
    // for a missing code and change the size.
    EXPECT_EQ(bitmaps.size(), 158u);
    // BDF has the leftmost dot in the high bit, so the rows are mirrored from the header test:
    // 0x1C there is 38 here, and 0x3E is 7C. This known glyph ties the result to the drawing,
    // which the comparison of the two BDF files alone could not do.
    EXPECT_EQ(bitmaps[0x41], (std::vector<std::string>{"38", "44", "44", "44", "7C", "44", "44", "00"}));
    EXPECT_EQ(bitmaps, bdf_bitmaps(read_file(dir.in_work("font.bdf"))));
}

TEST(Export, PsfUnicodeTableMapsAsciiAndHalfWidthKatakana)
{
    std::string psfgettable = program_path("psfgettable");
    ASSERT_FALSE(psfgettable.empty()) << "the test command installs kbd";
    scratch_dir dir;
    ASSERT_EQ(run_subcommand(dir, {"export", "-f", "psf", sample_path, "-o", "font.psf"}).status, 0);
    program_run table = run_program(dir, psfgettable.c_str(), {"font.psf"});
    ASSERT_EQ(table.status, 0) << table.errors;
    // Half-width katakana lie at U+FF61 to U+FF9F in the order of their codes, so the first and
    // the last prove the offset. The line end in each string makes sure that no second code point
    // follows on the line.
    for (const char *line : {"0x041\tU+0041\n", "0x07e\tU+007e\n", "0x0a1\tU+ff61\n", "0x0df\tU+ff9f\n"})
        EXPECT_NE(table.output.find(line), std::string::npos) << line;
    EXPECT_EQ(table.output.find("0x080\tU+"), std::string::npos);
    // A 32-byte header, 256 glyphs of eight bytes, then the Unicode table. There 95 ASCII
    // characters take one byte in UTF-8, 63 katakana take three, and each of the 256 glyphs has
    // one terminator: 95 + 189 + 256 = 540. The terms here add up to the same 540, for a file of
    // 2620 bytes.
    EXPECT_EQ(read_file(dir.in_work("font.psf")).size(), 32u + 256u * 8u + 158u * 2u + 63u * 3u + 256u - 158u - 63u);
}

// Each case has one thing wrong while font.txt exists and is a valid font, so the refusal can come
// only from the options.
TEST(Export, RefusesWhatItCannotWrite)
{
    struct refusal {
        std::vector<std::string> args;
        std::string error;
    };
    const refusal refusals[] = {
        {{"export", "font.txt"}, "dotfont export: no format given: -f c, bin, gas, bdf, psf or hex\n"},
        {{"export", "-f", "pdf", "font.txt"}, "dotfont export: unknown format 'pdf' (one of c, bin, gas, bdf, psf, hex)\n"},
        {{"export", "-f", "bdf", "--layout=columns", "font.txt"},
         "dotfont export: --range, --fill, --bit-order, --layout and --invert are for c, bin and gas\n"},
        {{"export", "-f", "c", "--name=9lives", "font.txt"}, "dotfont export: --name takes a C identifier, as ank_font\n"},
        {{"export", "-f", "bin", "--range=DF-20", "font.txt"},
         "dotfont export: --range takes two hexadecimal codes, as 20-DF\n"},
        {{"export", "-f", "bin", "--fill=100", "font.txt"},
         "dotfont export: --fill takes a byte in two hexadecimal digits, as 00 or FF\n"},
        {{"export", "-f", "bin", "--bit-order=big", "font.txt"}, "dotfont export: --bit-order is lsb or msb\n"},
    };
    for (const refusal &r : refusals) {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), asymmetric_font());
        program_run run = run_subcommand(dir, r.args);
        EXPECT_EQ(run.status, 2) << joined(r.args);
        // Only the first line is compared, so what follows it may change freely. If there is no
        // line end at all, npos + 1 wraps to 0 and the comparison is with an empty string, which
        // fails.
        EXPECT_EQ(run.errors.substr(0, run.errors.find('\n') + 1), r.error) << joined(r.args);
        EXPECT_EQ(run.output, "");
    }
}

// Only the binary formats are refused: the hex export at the end goes to the same kind of terminal
// and must appear there. Its digits have the leftmost dot in the high bit, so row 0x01 prints as
// 80 and 0x80 as 01.
TEST(Export, BinaryFormatsAreNotWrittenToATerminal)
{
    for (const char *format : {"bin", "psf"}) {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), asymmetric_font());
        run_result run = run_on_terminal(dir, DOTFONT_BINARY, {"export", "-f", format, "font.txt"}, "C.UTF-8");
        EXPECT_EQ(run.status, 2) << format;
        EXPECT_EQ(run.console, "dotfont: -: standard output is a terminal, which binary data would garble: "
                               "redirect it, or name a file with -o\n")
            << format;
    }
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), asymmetric_font());
    EXPECT_EQ(run_on_terminal(dir, DOTFONT_BINARY, {"export", "-f", "hex", "font.txt"}, "C.UTF-8").console,
              "0041:80010000FF000000\n");
}

// A glyph whose header has no code, and a code's second glyph: each named,
// the rest exported.
TEST(Export, GlyphsNoCodeCanHoldAreNamed)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), write_drawn_font({{0x42, {}}, {0x42, asymmetric_rows}}));
    program_run run = run_subcommand(dir, {"export", "-f", "bin", "font.txt", "-o", "font.bin"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "font.txt:11: warning: a second glyph for 0x42: the one at line 1 is exported\n");
    EXPECT_EQ(read_file(dir.in_work("font.bin")), std::string(8, '\0'));
    std::string no_code = write_drawn_font({{0x41, asymmetric_rows}, {0x43, {}}});
    no_code.replace(0, 3, ":4G"); // the first header loses its code
    write_file(dir.in_work("nocode.txt"), no_code);
    run = run_subcommand(dir, {"export", "-f", "hex", "nocode.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "nocode.txt:1: warning: the header has no code: this glyph is not exported\n");
    EXPECT_EQ(run.output, "0043:0000000000000000\n");
    // The hex format files glyphs by Unicode code point, and neither 0x0A nor 0x80 is given one.
    // Both are named in a single warning, without a line number, while the blank 0x41 between them
    // is still written: blank is not the same as absent.
    write_file(dir.in_work("control.txt"), write_drawn_font({{0x0A, asymmetric_rows}, {0x41, {}}, {0x80, {}}}));
    run = run_subcommand(dir, {"export", "-f", "hex", "control.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "control.txt: warning: no Unicode code point for 0x0A, 0x80: left out\n");
    EXPECT_EQ(run.output, "0041:0000000000000000\n");
}

// ASCII from one font, katakana from another, in one command: each code
// from the first source that has it, as each source alone gives it.
TEST(ImportSeveral, EachCodeFromTheFirstSourceThatHasIt)
{
    const std::string clr = "/usr/share/fonts/X11/misc/clR8x8.pcf.gz";
    const std::string misaki = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf";
    ASSERT_TRUE(std::filesystem::exists(clr) && std::filesystem::exists(misaki))
        << "the test command installs xfonts-base and fonts-misaki";
    scratch_dir dir;
    // Each font is first imported alone for its own half of the codes, to serve as the reference
    // for the joint run. --kana=full goes to both runs that take katakana, since the glyphs could
    // not be compared otherwise.
    program_run ascii = run_dotfont(dir, {"--codes=20-7E", clr});
    program_run kana = run_dotfont(dir, {"--codes=A1-DF", "--kana=full", misaki});
    ASSERT_EQ(ascii.status, 0) << ascii.errors;
    ASSERT_EQ(kana.status, 0) << kana.errors;
    program_run both = run_dotfont(dir, {"--kana=full", clr, misaki, "-o", "font.txt"});
    EXPECT_EQ(both.status, 0) << both.errors;
    EXPECT_EQ(both.errors, clr + ": note: gave 0x20-0x7E\n" + misaki + ": note: gave 0xA1-0xDF\n");
    // The ASCII output loses its last byte, the Ctrl-Z, and gains the blank line that separates
    // glyphs; the katakana output follows with its own Ctrl-Z, which then ends the joined font.
    EXPECT_EQ(read_file(dir.in_work("font.txt")), ascii.output.substr(0, ascii.output.size() - 1) + "\r\n" + kana.output);
}

TEST(ImportSeveral, CodesNoSourceHasAreNamedOnce)
{
    scratch_dir dir;
    write_file(dir.in_work("a.txt"), write_drawn_font({{0x41, asymmetric_rows}}));
    // The second font's 0x41 is blank, so the output shows which source was used: the drawn glyph
    // of a.txt must win. Code 0x42 is in neither font, and it must bring one warning, not one for
    // each source.
    write_file(dir.in_work("b.txt"), write_drawn_font({{0x41, {}}, {0x43, asymmetric_rows}}));
    program_run run = run_dotfont(dir, {"--codes=41-43", "a.txt", "b.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "a.txt: warning: no glyph for 0x42 in any SOURCE: written blank [-Wmissing-glyph]\n"
                          "a.txt: note: gave 0x41\nb.txt: note: gave 0x43\n");
    EXPECT_EQ(run.output, write_drawn_font({{0x41, asymmetric_rows}, {0x42, {}}, {0x43, asymmetric_rows}}));
    // A source that cannot be read fails the whole command, although a.txt alone could supply a
    // glyph, and no partial output file may be left behind.
    run = run_dotfont(dir, {"--codes=41-43", "a.txt", "missing.txt", "-o", "out.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.in_work("out.txt")));
}

TEST(New, WritesTheBlankAnkSetThatDotasmConverts)
{
    scratch_dir dir;
    program_run run = run_subcommand(dir, {"new", "font.txt"});
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<drawn_glyph> blank;
    // Steps from 0x7E straight to 0xA1, which gives the 95 ASCII and 63 katakana codes, 158 in
    // all, that dotasm's output is counted against below.
    for (int code = 0x20; code <= 0xDF; code = code == 0x7E ? 0xA1 : code + 1)
        blank.push_back({code, {}});
    EXPECT_EQ(read_file(dir.in_work("font.txt")), write_drawn_font(blank));
    ASSERT_EQ(run_program(dir, DOTASM_BINARY, {"font.txt"}).status, 0);
    std::vector<ank8h_block> glyphs = blocks_of_ank8h(read_file(dir.in_work("ANK8H.FNT")));
    ASSERT_EQ(glyphs.size(), 158u);
    for (const ank8h_block &glyph : glyphs)
        EXPECT_EQ(glyph.rows, (std::array<std::uint8_t, 8>{})) << glyph.header;
}

// --codes takes ranges and single codes in one comma-separated list. The second half holds that an
// existing file is refused with status 2 and keeps its contents.
TEST(New, ChosenCodesAndNeverOverAFile)
{
    scratch_dir dir;
    ASSERT_EQ(run_subcommand(dir, {"new", "--codes=30-31,41", "digits.txt"}).status, 0);
    EXPECT_EQ(read_file(dir.in_work("digits.txt")), write_drawn_font({{0x30, {}}, {0x31, {}}, {0x41, {}}}));
    write_file(dir.in_work("drawn.txt"), asymmetric_font());
    program_run run = run_subcommand(dir, {"new", "drawn.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "dotfont: drawn.txt: exists already: nothing written\n");
    EXPECT_EQ(read_file(dir.in_work("drawn.txt")), asymmetric_font());
}

TEST(Diff, NamesTheCodeWhoseGlyphChangedAndDrawsBoth)
{
    scratch_dir dir;
    std::string font = read_file(sample_path);
    write_file(dir.in_work("a.txt"), font);
    EXPECT_EQ(run_subcommand(dir, {"diff", "a.txt", "a.txt"}).status, 0);
    EXPECT_EQ(run_subcommand(dir, {"diff", "a.txt", "a.txt"}).output, "");
    // ':41' row 0 gains its leftmost dot.
    std::size_t at = font.find(":41\r\n") + 5;
    // The five bytes skipped are ":41" and its CR LF, so this is the first cell of row 0. It must
    // be an empty full-width cell before it is replaced; the drawn cell is also two bytes long, so
    // nothing after it shifts.
    ASSERT_EQ(font.compare(at, 2, "\x81\x40"), 0);
    font.replace(at, 2, "\x81\x97");
    write_file(dir.in_work("b.txt"), font);
    program_run run = run_subcommand(dir, {"diff", "a.txt", "b.txt"});
    EXPECT_EQ(run.status, 1) << run.errors;
    // The old glyph stands on the left and the new one on the right, drawn in full. Only the
    // changed code appears, and the status follows diff: 0 for no difference, 1 for some, 2 for a
    // failure.
    EXPECT_EQ(run.output, "-:41      +:41\n"
                          "..###...  #.###...\n"
                          ".#...#..  .#...#..\n"
                          ".#...#..  .#...#..\n"
                          ".#...#..  .#...#..\n"
                          ".#####..  .#####..\n"
                          ".#...#..  .#...#..\n"
                          ".#...#..  .#...#..\n"
                          "........  ........\n");
}

// 0x42, 0x43 and 0x44 are blank, yet each counts as a glyph its font has. Adjacent codes are
// joined into a range, and 0x41, equal in both fonts, is not mentioned.
TEST(Diff, NamesTheCodesOfOneFontAloneAndReadsOtherFormats)
{
    scratch_dir dir;
    write_file(dir.in_work("a.txt"), write_drawn_font({{0x41, asymmetric_rows}, {0x42, {}}, {0x43, {}}}));
    write_file(dir.in_work("b.txt"), write_drawn_font({{0x41, asymmetric_rows}, {0x44, {}}}));
    ASSERT_EQ(run_subcommand(dir, {"export", "-f", "psf", "a.txt", "-o", "a.psf"}).status, 0);
    program_run run = run_subcommand(dir, {"diff", "a.psf", "b.txt"});
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_EQ(run.output, "only in a.psf: 0x42-0x43\nonly in b.txt: 0x44\n");
    // The PSF must equal the font it was exported from, so codes the source lacks may not turn up
    // as glyphs on the PSF side.
    EXPECT_EQ(run_subcommand(dir, {"diff", "a.psf", "a.txt"}).status, 0);
    EXPECT_EQ(run_subcommand(dir, {"diff", "a.txt", "missing.txt"}).status, 2);
}

// The text conversion that dotfont.1 gives, in a repository of its own:
// git diff shows the changed row of the drawing.
TEST(Diff, GitShowsAFontChangeAsPictures)
{
    std::string git = program_path("git");
    ASSERT_FALSE(git.empty()) << "git clones this repository";
    scratch_dir dir;
    // The identity is passed with -c ahead of the subcommand, so commit works on a machine where
    // git has none configured. The status is checked with EXPECT because ASSERT returns without a
    // value, which a lambda returning a program_run cannot do. A plain git diff exits with 0 even
    // when it finds changes, so the check holds for it too.
    auto run_git = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"-c", "user.name=dotfont", "-c", "user.email=dotfont@localhost"});
        program_run run = run_program(dir, git.c_str(), args);
        EXPECT_EQ(run.status, 0) << run.errors;
        return run;
    };
    run_git({"init", "-q"});
    // The attribute names a diff driver for *.txt and the configuration gives that driver its
    // command; git needs both to convert the files. Git runs the command through a shell with the
    // file name appended, hence the quoting of the program's path.
    write_file(dir.in_work(".gitattributes"), "*.txt diff=dotfont\n");
    run_git({"config", "diff.dotfont.textconv", shell_quoted(DOTFONT_BINARY) + " show --style=ascii"});
    write_file(dir.in_work("font.txt"), write_drawn_font({{0x41, {}}}));
    run_git({"add", "."});
    run_git({"commit", "-q", "-m", "font"});
    // The rows not listed are zero. 0x08 is bit 3, the fourth cell from the left, so row 3 changes
    // from "........" to "...#....", which is the pair of lines sought in the diff.
    write_file(dir.in_work("font.txt"), write_drawn_font({{0x41, {0x00, 0x00, 0x00, 0x08}}}));
    program_run shown = run_git({"diff", "--no-color"});
    as_posix_text({"show"}, shown.output, shown.errors); // the pictures are dotfont's text
    const std::string &diff = shown.output;
    EXPECT_NE(diff.find("\n-........\n+...#....\n"), std::string::npos) << diff;
}

} // namespace
