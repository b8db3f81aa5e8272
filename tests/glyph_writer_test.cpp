// SPDX-License-Identifier: MIT
// The glyph writer's fast paths against its plain ones: row packing in one
// step, and the block put into the buffer at once.
#include "dos_output.h"
#include "glyph_writer.h"
#include "row_packing.h"
#include "reference_converter.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::string_view dot = "\x81\x97", blank = "\x81\x40";

std::uint32_t next_random(std::uint32_t &state)
{
    return state = state * 1664525u + 1013904223u;
}

// Eight cells, '＠' where `pattern` has its bit set.
std::string row_of(unsigned pattern)
{
    std::string row;
    for (int i = 0; i < 8; i++)
        row += pattern >> i & 1 ? dot : blank;
    return row;
}

// Rows of every length up to past the fixed-size copy, cut anywhere, even
// inside a cell, and followed by '＠' cells that must not count.
TEST(GlyphWriter, RowsPackInOneStepAsThePlainLoopPacksThem)
{
    std::uint32_t state = 4711;
    for (int round = 0; round < 200; round++) {
        std::string cells = row_of(next_random(state) >> 24);
        cells += std::string(round % 3 ? "; r" : "\x81\x97\x81\x97", round % 3 ? 3 : 4);
        for (std::size_t length = 0; length <= dos_short_line + 8; length++) {
            std::string bytes = cells.substr(0, std::min(length, cells.size()));
            bytes.resize(length, 'x');
            std::string padded = bytes; // '＠' from every even place on: a cut cell looks whole
            while (padded.size() < length + dos_short_line)
                padded += dot[padded.size() % 2];
            std::string_view row(padded.data(), length);
            ASSERT_EQ(encode_row_simd(row), encode_row(row)) << round << " " << length;
            ASSERT_EQ(encode_row(row), reference_row_byte(bytes)) << round << " " << length;
        }
    }
}

// Lines of every kind of length: short ones with readable bytes after
// them, ones just over the fixed-size copy, ones that need the heap in a
// slot.
struct glyph_source {
    std::vector<std::string> storage;
    glyph_lines lines;
};

glyph_source random_glyph(std::uint32_t &state)
{
    glyph_source g;
    for (std::size_t i = 0; i < g.lines.size(); i++) {
        std::size_t length = next_random(state) >> 26; // 0 to 63
        std::string text = i == 0 ? ":" : row_of(next_random(state) >> 24);
        text.resize(length, '.');
        g.storage.push_back(text + std::string(dos_short_line, '\x97'));
    }
    for (std::size_t i = 0; i < g.lines.size(); i++)
        g.lines[i] = {{g.storage[i].data(), g.storage[i].size() - dos_short_line}, (next_random(state) >> 31) != 0};
    return g;
}

// The block put at once must equal the block written line by line, which
// is what a terminal gets, every line at once; at every fill level near the
// buffer's end where the block just fits or just does not, and there it must
// not fill the buffer past its end.
TEST(GlyphWriter, BlockPutAtOnceEqualsTheBlockLineByLine)
{
    std::uint32_t state = 99;
    for (int round = 0; round < 300; round++) {
        glyph_source g = random_glyph(state);
        std::string line_by_line;
        dos_output terminal;
        dos_open(terminal, memory_sink(line_by_line), true);
        write_glyph(g.lines, terminal);
        const std::string shown_at_once = line_by_line;
        ASSERT_TRUE(dos_close(terminal));
        ASSERT_EQ(shown_at_once, line_by_line) << round;

        const std::size_t size = line_by_line.size();
        for (std::size_t left : {size - 2, size - 1, size, size + 1, size + 60, dos_output_buffer_size}) {
            std::string filler(dos_output_buffer_size - left, 'f'), at_once;
            dos_output out;
            dos_open(out, memory_sink(at_once));
            dos_write(out, filler);
            write_glyph(g.lines, out);
            ASSERT_LE(out.used, dos_output_buffer_size) << round << ": " << left << " bytes left";
            write_end_marker(out);
            ASSERT_TRUE(dos_close(out));
            ASSERT_EQ(at_once, filler + line_by_line + "\x1A") << round << ": " << left << " bytes left";
        }
    }
}

} // namespace
