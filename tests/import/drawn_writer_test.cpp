// SPDX-License-Identifier: MIT
// The writer of the drawn format: the layout of the bundled sample, and
// rows that dotasm's reading rules read back as written.
#include "source/drawn_writer.h"
#include "reference_converter.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// With no glyphs there is no header, row or blank line to write, so the single Ctrl-Z byte is the
// whole output.
TEST(DrawnWriter, NoGlyphIsTheEndMarkerAlone)
{
    EXPECT_EQ(write_drawn_font({}), "\x1A");
}

// The blank line stands between glyphs only: the last row of the last glyph is followed directly
// by the Ctrl-Z. The text is compared whole, so the row numbers and the CR LF line ends are pinned
// too.
TEST(DrawnWriter, GlyphsAreLaidOutAsTheSample)
{
    // Leftmost dot in bit 0: 0x01 is a dot in the first cell, 0x80 in the last.
    std::string expected = sjis(":0A\r\n"
                                "＠　　　　　　　; 0\r\n"
                                "　　　　　　　＠; 1\r\n"
                                "＠＠＠＠＠＠＠＠; 2\r\n"
                                "　＠　＠　＠　＠; 3\r\n"
                                "　　　　　　　　; 4\r\n"
                                "　　　　　　　　; 5\r\n"
                                "　　　　　　　　; 6\r\n"
                                "＠＠＠＠　　　　; 7\r\n"
                                "\r\n"
                                ":FF\r\n"
                                "　　　　　　　　; 0\r\n"
                                "　　　　　　　　; 1\r\n"
                                "　　　　　　　　; 2\r\n"
                                "　　　　　　　　; 3\r\n"
                                "　　　　　　　　; 4\r\n"
                                "　　　　　　　　; 5\r\n"
                                "　　　　　　　　; 6\r\n"
                                "　　　　　　　＠; 7\r\n"
                                "\x1A");
    EXPECT_EQ(write_drawn_font({{0x0A, {0x01, 0x80, 0xFF, 0xAA, 0, 0, 0, 0x0F}},
                                {0xFF, {0, 0, 0, 0, 0, 0, 0, 0x80}}}),
              expected);
}

TEST(DrawnWriter, DotasmReadsBackEveryRowAndHeader)
{
    std::vector<drawn_glyph> glyphs;
    for (int code = 0; code < 256; code++) {
        drawn_glyph glyph{code, {}};
        // As 37 is odd, code * 37 modulo 256 takes each byte value once over the 256 codes, so
        // every row position meets all 256 dot patterns. Code 2, row 3 gives 74 + 303 = 377, which
        // the cast cuts to 0x79.
        for (std::size_t row = 0; row < 8; row++)
            glyph.rows[row] = static_cast<std::uint8_t>(code * 37 + row * 101);
        glyphs.push_back(glyph);
    }
    std::string output = reference_convert(write_drawn_font(glyphs)).output;
    std::string expected_data;
    for (const drawn_glyph &glyph : glyphs) {
        char line[80];
        std::snprintf(line, sizeof line,
                      "\t.DATA.B\tH'0%02X,H'0%02X,H'0%02X,H'0%02X,H'0%02X,H'0%02X,H'0%02X,H'0%02X\t; :%02X\r\n",
                      glyph.rows[0], glyph.rows[1], glyph.rows[2], glyph.rows[3], glyph.rows[4], glyph.rows[5],
                      glyph.rows[6], glyph.rows[7], glyph.code);
        expected_data += line;
    }
    std::string data;
    // Only the data lines are gathered, each with its CR LF (hence the + 2), so whatever else the
    // converter writes is ignored. Comparing the joined lines also catches a glyph that is
    // missing, doubled or out of order.
    for (std::size_t at = output.find("\t.DATA.B"); at != std::string::npos; at = output.find("\t.DATA.B", at + 1))
        data += output.substr(at, output.find("\r\n", at) + 2 - at);
    EXPECT_EQ(data, expected_data);
}

} // namespace
