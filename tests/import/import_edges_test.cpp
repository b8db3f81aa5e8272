// SPDX-License-Identifier: MIT
// dotfont import at its edges: PSF files whose header lies or says more
// than the common one, the bounds of the other readers, of the memory
// limit and of the cell, and the built program on inputs without end or
// with a first byte that only looks like gzip's.
#include "source/drawn_writer.h"
#include "import/font_format.h"
#include "import/font_readers.h"
#include "import/glyph_placement.h"
#include "import/import_source.h"
#include "import_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sys/stat.h>

namespace {

std::string le32(std::uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

// A PSF 2 file of glyphs 8 dots wide: a header that says it is
// `header_size` bytes (filled up to that with 0xAA past its 32 bytes), then
// `body`.
std::string psf2(std::uint32_t header_size, std::uint32_t count, std::uint32_t height, const std::string &body)
{
    std::string header = "\x72\xB5\x4A\x86" + le32(0) + le32(header_size) + le32(0) + le32(count) + le32(height) +
                         le32(height) + le32(8);
    if (header_size > header.size())
        header.append(header_size - header.size(), '\xAA');
    return header + body;
}

// Glyph i of a test font, 8 rows: row r is the byte i + r, leftmost dot first.
std::string msb_glyph(int i)
{
    std::string glyph;
    for (int r = 0; r < 8; r++)
        glyph += static_cast<char>(i + r);
    return glyph;
}

std::string msb_glyphs(int count)
{
    std::string glyphs;
    for (int i = 0; i < count; i++)
        glyphs += msb_glyph(i);
    return glyphs;
}

// The dots of msb_glyph(i).
std::vector<std::uint8_t> dots_of(int i)
{
    std::vector<std::uint8_t> dots;
    for (int r = 0; r < 8; r++)
        for (int x = 7; x >= 0; x--)
            dots.push_back(static_cast<std::uint8_t>((i + r) >> x & 1));
    return dots;
}

const bitmap_glyph *glyph_for(const bitmap_font &font, std::uint32_t code)
{
    for (const code_entry &entry : font.codes)
        if (entry.code == code)
            return &font.glyphs[entry.glyph];
    return nullptr;
}

// A PSF 1 table entry: the code points of one glyph, then its end.
std::string psf1_entry(std::initializer_list<std::uint16_t> values)
{
    std::string bytes;
    for (std::uint16_t v : values)
        bytes += {static_cast<char>(v), static_cast<char>(v >> 8)};
    return bytes + "\xFF\xFF";
}

// The header of a PSF 1 file of glyphs of 8 rows.
std::string psf1_header(unsigned mode)
{
    return {'\x36', '\x04', static_cast<char>(mode), '\x08'};
}

// PSF 1 with a table whose glyph i shows U+2500 + i.
std::string psf1_with_table(unsigned mode)
{
    std::string file = psf1_header(mode) + msb_glyphs(256);
    for (std::uint16_t i = 0; i < 256; i++)
        file += psf1_entry({static_cast<std::uint16_t>(0x2500 + i)});
    return file;
}

// What a PSF file gives: refused with `error`, or read, the glyph of `code`
// then that of msb_glyph(`glyph`).
struct psf_case {
    const char *what;
    std::string bytes;
    std::string error; // empty: read
    std::uint32_t code = 0;
    int glyph = 0;
};

TEST(ImportEdges, PsfHeadersThatLieOrSayMore)
{
    const psf_case cases[] = {
        {"PSF 2 with a header of 36 bytes", psf2(36, 2, 8, msb_glyphs(2)), "", 1, 1},
        {"PSF 2 whose glyphs end the file", psf2(32, 3, 8, msb_glyphs(3)), "", 2, 2},
        {"PSF 2 one byte short of its glyphs", psf2(32, 3, 8, msb_glyphs(3).substr(1)),
         "the PSF 2 header claims 3 glyphs of 8 bytes, more than the file holds"},
        {"PSF 2 with a header of 16 bytes", psf2(16, 2, 8, msb_glyphs(2)),
         "the PSF 2 header gives a header size of 16 bytes in a file of 48"},
        {"PSF 2 with a header of 0 bytes", psf2(0, 2, 8, msb_glyphs(2)),
         "the PSF 2 header gives a header size of 0 bytes in a file of 48"},
        {"PSF 2 of no glyphs", psf2(32, 0, 8, msb_glyphs(1)), "the PSF 2 header claims 0 glyphs"},
        {"PSF 1 with a table of sequences only", psf1_with_table(0x04), "", 0x2541, 0x41},
        {"PSF 1 with a table", psf1_with_table(0x02), "", 0x2541, 0x41},
        {"PSF 1 without a table", psf1_header(0x00) + msb_glyphs(256), "", 0xFF, 0xFF},
        {"PSF 1 of three bytes", psf1_header(0x00).substr(0, 3), "the PSF 1 header is cut short"},
        {"PSF 1 of its header alone", psf1_header(0x00), "the file ends before its 256 glyphs of 8x8 dots"},
        {"PSF 1 one byte short of its glyphs", psf1_header(0x00) + msb_glyphs(256).substr(1),
         "the file ends before its 256 glyphs of 8x8 dots"},
    };
    for (const psf_case &c : cases) {
        bitmap_font font;
        std::string error;
        bool read = read_psf(c.bytes, font, error);
        if (!c.error.empty()) {
            EXPECT_FALSE(read) << c.what;
            EXPECT_TRUE(error.starts_with(c.error)) << c.what << ": " << error;
            continue;
        }
        ASSERT_TRUE(read) << c.what << ": " << error;
        const bitmap_glyph *glyph = glyph_for(font, c.code);
        ASSERT_NE(glyph, nullptr) << c.what;
        EXPECT_EQ(glyph->dots, dots_of(c.glyph)) << c.what;
    }
}

// ANK8H.FNT as dotasm writes it: the rows quoted, then the data line.
std::string ank_block(const std::string &header, const std::vector<std::string> &rows, const std::string &bytes)
{
    std::string block = "\r\n";
    for (const std::string &row : rows)
        block += "\t\t; " + sjis(row) + "\r\n";
    return block + "\t.DATA.B\t" + bytes + "\t; " + header + "\r\n";
}

const std::vector<std::string> top_row_rows = {"＠＠＠＠＠＠＠＠; 0", "　　　　　　　　; 1", "　　　　　　　　; 2",
                                               "　　　　　　　　; 3", "　　　　　　　　; 4", "　　　　　　　　; 5",
                                               "　　　　　　　　; 6", "　　　　　　　　; 7"};
const std::string top_row_bytes = "H'0FF,H'000,H'000,H'000,H'000,H'000,H'000,H'000";
const std::string bottom_row_bytes = "H'000,H'000,H'000,H'000,H'000,H'000,H'000,H'0FF";

// A block whose quoted rows are not eight is no drawing to hold its bytes
// against: its bytes are taken without a word.
TEST(ImportEdges, PartlyQuotedBlocksAreNotHeldToTheirDrawing)
{
    std::vector<std::string> seven(top_row_rows.begin(), top_row_rows.begin() + 7), nine = top_row_rows;
    nine.push_back("＠＠＠＠＠＠＠＠; 8");
    const std::pair<const char *, std::string> cases[] = {
        {"no row quoted", ank_block(":41", top_row_rows, top_row_bytes) + ank_block(":42", {}, bottom_row_bytes)},
        {"seven rows quoted", ank_block(":41", top_row_rows, top_row_bytes) + ank_block(":42", seven, bottom_row_bytes)},
        {"nine rows quoted", ank_block(":41", top_row_rows, top_row_bytes) + ank_block(":42", nine, bottom_row_bytes)},
    };
    for (const auto &[what, text] : cases) {
        bitmap_font font;
        std::string error;
        ASSERT_TRUE(read_ank_fnt(text, font, error)) << what << ": " << error;
        ASSERT_EQ(font.glyphs.size(), 2u) << what;
        EXPECT_EQ(font.glyphs[1].dots[63], 1) << what; // the bottom row's last dot
        EXPECT_TRUE(font.warnings.empty()) << what << ": " << font.warnings[0].message;
    }
}

// Files that a reader must refuse, with the whole reason.
TEST(ImportEdges, ReadersRefuseWhatIsNotQuiteTheirFormat)
{
    const struct {
        const char *what;
        bool (*reader)(std::string_view, bitmap_font &, std::string &);
        std::string bytes;
        std::string error;
    } cases[] = {
        {"ANK8H.FNT with a bad low digit", read_ank_fnt,
         ank_block(":41", top_row_rows, "H'0FF,H'00G,H'000,H'000,H'000,H'000,H'000,H'000"),
         "line 10 is neither a quoted row nor a .DATA.B line with eight H'0XX bytes and a header"},
        {".hex with a code of seven digits", read_hex, "0000041:0000000000000000\n",
         "line 1 is not a .hex glyph (a code of up to six hexadecimal digits, ':', and an even count of up to 64 "
         "hexadecimal digits)"},
    };
    for (const auto &c : cases) {
        bitmap_font font;
        std::string error;
        EXPECT_FALSE(c.reader(c.bytes, font, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// A tab starts a remark as ';' does, after any number of cells.
TEST(ImportEdges, TabStartsARemarkInDrawnText)
{
    bitmap_font font;
    std::string error;
    ASSERT_TRUE(read_drawn_text(":41\n#.#\tthe top\n########\t; 1\n.\n.\n.\n.\n.\n.\n", font, error)) << error;
    ASSERT_EQ(font.glyphs.size(), 1u);
    std::vector<std::uint8_t> top(font.glyphs[0].dots.begin(), font.glyphs[0].dots.begin() + 16);
    EXPECT_EQ(top, (std::vector<std::uint8_t>{1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(font.warnings.empty()); // no cell that is neither kind
}

// A code of six digits is the most, glyphs of 8 and of 16 rows go
// together, each standing on the tallest's baseline.
TEST(ImportEdges, HexCodesOfSixDigitsAndGlyphsOfTwoHeights)
{
    bitmap_font font;
    std::string error;
    ASSERT_TRUE(read_hex("10FFFF:FF00000000000000\n0041:" + std::string(30, '0') + "FF\n", font, error)) << error;
    ASSERT_EQ(font.glyphs.size(), 2u);
    EXPECT_EQ(font.codes[0].code, 0x10FFFFu);
    EXPECT_EQ(font.glyphs[0].height, 8);
    EXPECT_EQ(font.glyphs[1].height, 16);
    EXPECT_EQ(font.ascent, 16);
    EXPECT_EQ(font.glyphs[0].top, 16);
    EXPECT_EQ(font.glyphs[1].top, 16);
    EXPECT_EQ(font.strikes, (std::vector<std::string>{"8x8", "8x16"}));
    placement_options options;
    options.codes = {0x41};
    options.crop = true;
    placed_font placed;
    ASSERT_TRUE(place_glyphs(font, options, placed, error)) << error;
    EXPECT_EQ(placed.glyphs[0].rows, (std::array<std::uint8_t, 8>{})); // its dots are below the cell
}

TEST(ImportEdges, FormatOfALineThatOnlyStartsAsHex)
{
    const std::pair<std::string, std::optional<font_format>> cases[] = {
        {"0041:\n", std::nullopt},
        {"0041:00\n", font_format::hex},
        {"00G1:00\n", std::nullopt},
        {":0041\n", font_format::drawn_text},
    };
    for (const auto &[bytes, format] : cases)
        EXPECT_EQ(detect_format(bytes), format) << bytes;
}

// The memory limit holds exactly as many glyphs as it says.
TEST(ImportEdges, GlyphCountExactlyAtTheLimit)
{
    bitmap_font font;
    std::string error;
    const std::size_t fitting = font_memory_limit / (sizeof(bitmap_glyph) + 64);
    EXPECT_TRUE(has_room(font, fitting, 8, 8, error));
    EXPECT_FALSE(has_room(font, fitting + 1, 8, 8, error));
    EXPECT_EQ(error, std::to_string(fitting + 1) + " glyphs of 8x8 dots are more than import holds (64 MiB)");
}

bitmap_glyph one_dot(int left, int top)
{
    bitmap_glyph glyph;
    glyph.width = glyph.height = 1;
    glyph.left = left;
    glyph.top = top;
    glyph.dots = {1};
    return glyph;
}

// A dot just past the cell's right edge is refused, not dropped; a code
// without a character takes no glyph, not even that of U+0000; a code table
// keeps its glyph of 0xFF.
TEST(ImportEdges, PlacementAtTheEdgesOfTheCellAndOfTheCodes)
{
    bitmap_font font;
    font.has_unicode_map = true;
    font.ascent = 8;
    font.strikes = {"1x1"};
    font.glyphs = {one_dot(8, 8), one_dot(7, 8)};
    font.codes = {{'A', 0}, {0, 1}, {'B', 1}};
    placement_options options;
    options.codes = {'A'};
    placed_font placed;
    std::string error;
    EXPECT_FALSE(place_glyphs(font, options, placed, error));
    EXPECT_EQ(error, "the glyph of 0x41 (U+0041) has a dot outside the 8x8 cell, at column 8 row 0; --offset moves "
                     "the glyphs, --crop drops what falls outside");

    options.codes = {'B', 0x00, 0x80};
    placed = {};
    ASSERT_TRUE(place_glyphs(font, options, placed, error)) << error;
    EXPECT_EQ(placed.glyphs[0].rows[0], 0x80);
    EXPECT_EQ(placed.missing, (std::vector<int>{0x00, 0x80}));

    font.has_unicode_map = false;
    font.is_code_table = true;
    font.codes = {{0xFE, 1}, {0xFF, 1}, {0x100, 1}};
    options.codes.clear();
    placed = {};
    ASSERT_TRUE(place_glyphs(font, options, placed, error)) << error;
    std::vector<int> codes;
    for (const drawn_glyph &glyph : placed.glyphs)
        codes.push_back(glyph.code);
    EXPECT_EQ(codes, (std::vector<int>{0xFE, 0xFF}));
}

// A strike of a bitmap-only font, its one glyph 'A' 8 dots wide with
// `rows` rows standing on the baseline, each row the byte `mark`, leftmost
// dot first.
struct strike_spec {
    int ppem;                // pixels per em
    int ascender, descender; // rows above and below the baseline: the strike's height
    int rows;
    std::uint8_t mark;
};

std::string be16(unsigned v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
std::string be32(std::uint32_t v) { return be16(v >> 16) + be16(v & 0xFFFF); }

// An sfnt file of these tables, in this order.
std::string sfnt_table_directory(const std::vector<std::pair<std::string, std::string>> &tables)
{
    std::string head = be32(0x00010000) + be16(static_cast<unsigned>(tables.size())) + be16(0) + be16(0) + be16(0);
    std::string body;
    std::uint32_t offset = static_cast<std::uint32_t>(12 + 16 * tables.size());
    for (const auto &[tag, data] : tables) {
        head += tag + be32(0) + be32(offset + static_cast<std::uint32_t>(body.size())) +
                be32(static_cast<std::uint32_t>(data.size()));
        body += data;
        body.append((4 - body.size() % 4) % 4, '\0');
    }
    return head + body;
}

// A bitmap-only sfnt, as an OTB file is: head, hhea, hmtx, maxp, a cmap of
// format 4 with 'A' alone, and the strikes in EBLC and EBDT (index format
// 1, images of format 1 with their small metrics).
std::string bitmap_only_font(const std::vector<strike_spec> &strikes)
{
    const unsigned units_per_em = 1024, glyphs = 2;
    std::string head = be32(0x00010000) + be32(0x00010000) + be32(0) + be32(0x5F0F3CF5) + be16(0) +
                       be16(units_per_em) + std::string(16, '\0') + be16(0) + be16(0) + be16(1024) + be16(1024) +
                       be16(0) + be16(8) + be16(2) + be16(0) + be16(0);
    std::string maxp = be32(0x00005000) + be16(glyphs);
    std::string hhea = be32(0x00010000) + be16(800) + be16(0xFF00) + be16(0) + be16(1024) + std::string(22, '\0') +
                       be16(0) + be16(glyphs);
    std::string hmtx = be16(1024) + be16(0) + be16(1024) + be16(0);
    // cmap format 4: 'A' to glyph 1, and the final segment.
    std::string format4 = be16(4) + be16(32) + be16(0) + be16(4) + be16(4) + be16(1) + be16(0) + be16('A') +
                          be16(0xFFFF) + be16(0) + be16('A') + be16(0xFFFF) + be16((1 - 'A') & 0xFFFF) + be16(1) +
                          be16(0) + be16(0);
    std::string cmap = be16(0) + be16(1) + be16(3) + be16(1) + be32(12) + format4;
    std::string ebdt = be32(0x00020000), eblc = be32(0x00020000) + be32(static_cast<std::uint32_t>(strikes.size()));
    std::string index_tables;
    const std::uint32_t index_start = static_cast<std::uint32_t>(8 + 48 * strikes.size());
    for (const strike_spec &s : strikes) {
        std::uint32_t image_at = static_cast<std::uint32_t>(ebdt.size());
        ebdt += std::string{static_cast<char>(s.rows), 8, 0, static_cast<char>(s.rows), 8};
        ebdt += std::string(static_cast<std::size_t>(s.rows), static_cast<char>(s.mark));
        std::uint32_t array_at = index_start + static_cast<std::uint32_t>(index_tables.size());
        // One index subtable array entry for glyph 1, and its subtable of format 1.
        std::string subtable = be16(1) + be16(1) + be32(image_at) + be32(0) +
                               be32(static_cast<std::uint32_t>(ebdt.size()) - image_at);
        std::string array = be16(1) + be16(1) + be32(8);
        index_tables += array + subtable;
        std::string line_metrics = {static_cast<char>(s.ascender), static_cast<char>(-s.descender), 8, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0};
        eblc += be32(array_at) + be32(static_cast<std::uint32_t>(array.size() + subtable.size())) + be32(1) + be32(0) +
                line_metrics + line_metrics + be16(1) + be16(1) +
                std::string{static_cast<char>(s.ppem), static_cast<char>(s.ppem), 1, 1};
    }
    eblc += index_tables;
    return sfnt_table_directory({{"EBDT", ebdt}, {"EBLC", eblc}, {"cmap", cmap}, {"head", head}, {"hhea", hhea},
                                 {"hmtx", hmtx}, {"maxp", maxp}});
}

// FreeType tells the strikes of a bitmap-only font; the one of 8 pixels per
// em is taken whatever its height, else the nearest to 8 rows, the smaller
// of two as near.
TEST(ImportEdges, StrikeOfEightPixelsPerEmElseTheNearest)
{
    const struct {
        const char *what;
        std::vector<strike_spec> strikes;
        std::uint8_t mark; // of the strike taken
    } cases[] = {
        {"8 pixels per em but 10 rows high, and 8 rows at 9 pixels",
         {{9, 8, 0, 8, 0x22}, {8, 8, 2, 8, 0x11}, {7, 7, 0, 7, 0x33}},
         0x11},
        {"7 and 9 rows", {{9, 9, 0, 9, 0x22}, {7, 7, 0, 7, 0x33}}, 0x33},
        {"6 and 9 rows", {{6, 6, 0, 6, 0x22}, {9, 9, 0, 9, 0x33}}, 0x33},
    };
    for (const auto &c : cases) {
        bitmap_font font;
        std::string error;
        ASSERT_TRUE(read_freetype(bitmap_only_font(c.strikes), font, error)) << c.what << ": " << error;
        EXPECT_EQ(font.strikes.size(), c.strikes.size()) << c.what;
        placement_options options;
        options.codes = {'A'};
        options.crop = true;
        placed_font placed;
        ASSERT_TRUE(place_glyphs(font, options, placed, error)) << c.what << ": " << error;
        EXPECT_EQ(placed.glyphs[0].rows[0], lsb_first(c.mark)) << c.what;
    }
}

} // namespace

namespace {

// A ROM dump whose first byte is gzip's first: the second is not, so it
// is no gzip data, and --format=raw reads it.
TEST(ImportEdges, DumpStartingWithGzipsFirstByteIsNoGzip)
{
    scratch_dir dir;
    std::string dump = "\x1F" + std::string(256 * 8 - 1, '\0');
    write_file(dir.in_work("font.rom"), dump);
    std::vector<drawn_glyph> expected;
    for (int code = 0; code < 256; code++)
        expected.push_back({code, {}});
    expected[0].rows[0] = lsb_first(0x1F);
    program_run run = run_dotfont(dir, {"--format=raw", "--all", "font.rom"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output, write_drawn_font(expected));
}

// An input larger than the limit, or without end, is read up to the limit
// and refused: the program neither runs out of memory (the release build
// runs it in 1 GiB; the address sanitizer needs more than that) nor reads
// forever.
TEST(ImportEdges, InputPastTheLimitIsRefused)
{
#ifdef DOTASM_SANITIZE
    constexpr std::size_t address_space = 0;
#else
    constexpr std::size_t address_space = std::size_t{1} << 30;
#endif
    scratch_dir dir;
    write_file(dir.in_work("big.psf"), "");
    std::filesystem::resize_file(dir.in_work("big.psf"), import_size_limit + 1); // a hole: no disk taken
    for (const std::string source : {"big.psf", "/dev/zero"}) {
        run_result run = run_dotasm(dir, {.args = {"import", source, "-o", "font.txt"},
                                          .address_space = address_space,
                                          .time_limit = 60,
                                          .program = DOTFONT_BINARY});
        EXPECT_EQ(run.signal, 0) << source;
        EXPECT_EQ(run.status, 2) << source;
        EXPECT_EQ(run.errors, source + ": error: larger than 64 MiB, more than a font of 8x8 dots\n");
        EXPECT_EQ(run.console, "") << source;
    }
    EXPECT_EQ(list_dir(dir.work()), std::vector<std::string>{"big.psf"});
}

// A KOI8-R font has no Unicode map, and its upper half is Cyrillic: even
// --all, which asks for every code, takes none of it.
TEST(ImportEdges, AllCodesOfACyrillicFontStopAtAscii)
{
    const std::string font = "/usr/share/fonts/X11/misc/5x8-KOI8-R.pcf.gz"; // xfonts-base
    scratch_dir dir;
    program_run run = run_dotfont(dir, {"--all", font, "-o", "font.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, font + ": warning: no glyph for 0x7F-0xFF: written blank; the font's character set is "
                                 "KOI8-R, not JIS X 0201, so its glyphs past 0x7F are not taken [-Wmissing-glyph]\n");
    std::string text = read_file(dir.in_work("font.txt"));
    EXPECT_TRUE(text.starts_with(":00\r\n")) << text.substr(0, 10);
    EXPECT_NE(text.find("\r\n:FF\r\n"), std::string::npos);
}

// The file written gets the mode that a new file would: 0666 less the
// umask, here not the usual 022.
TEST(ImportEdges, ImportedFileGetsTheUsualMode)
{
    scratch_dir dir;
    write_file(dir.in_work("font.hex"), "0041:0000000000000000\n");
    const mode_t previous_mask = umask(027);
    program_run run = run_dotfont(dir, {"font.hex", "-o", "font.txt"});
    umask(previous_mask);
    ASSERT_EQ(run.status, 1) << run.errors; // the other codes are missing
    struct stat st;
    ASSERT_EQ(stat(dir.in_work("font.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

} // namespace
