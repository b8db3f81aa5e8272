// SPDX-License-Identifier: MIT
// The grouping of lines into glyphs, one table for both programs: dotasm's
// ANK8H.FNT holds exactly the blocks of the glyphs listed, and dotfont's
// font model the same glyphs, from the same lines, and drops the same
// unfinished ones.
#include "dos_input.h"
#include "dos_output.h"
#include "source/font_model.h"
#include "font_reader.h"
#include "glyph_writer.h"
#include "test_support.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Puts one table of line sequences through both programs and compares how each groups the lines
// into glyphs. A case names its glyphs and dropped groups by line index, so the expected text and
// row bytes are derived from the lines by reference_lines and reference_row_byte instead of being
// written out. The first test compares the whole output that dotasm_output collects in memory with
// expected_output. The second walks the slots of dotfont's model and is the one that checks the
// dropped groups.
const std::string header_a = ":41\n", header_b = ":42\n";
const std::string row = cells(".#.#.#.#") + "; r\n", other_row = cells("#......#") + "; r\n";

using lines = std::vector<std::string>;

lines rows(std::size_t n, const std::string &text = row)
{
    return lines(n, text);
}

struct dropped_lines {
    std::size_t first; // index of the group's first line among the lines as read
    int count;         // its non-blank lines
};

struct grouping_case {
    const char *what;
    std::vector<std::string> lines;               // the source, line by line
    // Slot 0 is the header's place, slots 1 to 8 are the rows.
    std::vector<std::vector<std::size_t>> glyphs; // per glyph, the indices of its nine lines
    std::vector<dropped_lines> dropped;
};

// For a glyph with no blank line inside: from(3) gives 3 to 11.
std::vector<std::size_t> from(std::size_t first)
{
    std::vector<std::size_t> nine;
    for (std::size_t i = 0; i < 9; i++)
        nine.push_back(first + i);
    return nine;
}

// Blank lines count in the indices. After a header at 0 and rows 1 to 8, row 9 takes the header
// slot of a new group: a header at 10 then drops it as {9, 1}, while eight more rows complete it
// as from(9).
const grouping_case cases[] = {
    {"one glyph", lines{header_a} + rows(8), {from(0)}, {}},
    {"blank lines anywhere",
     lines{"\n", header_a, "\n"} + rows(4) + lines{"\n", "\n"} + rows(4) + lines{"\n"},
     {{1, 3, 4, 5, 6, 9, 10, 11, 12}},
     {}},
    {"a header inside an unfinished glyph", lines{header_a} + rows(2) + lines{header_b} + rows(8), {from(3)}, {{0, 3}}},
    {"two headers in a row", lines{header_a, header_b} + rows(8), {from(1)}, {{0, 1}}},
    {"no header: the first line takes its slot", rows(9, other_row), {from(0)}, {}},
    {"a stray ninth row", lines{header_a} + rows(9) + lines{header_b} + rows(8), {from(0), from(10)}, {{9, 1}}},
    {"a ninth row that completes a headerless glyph",
     lines{header_a} + rows(8) + rows(9, other_row),
     {from(0), from(9)},
     {}},
    {"an unfinished glyph at the end", lines{header_a} + rows(8) + lines{header_b} + rows(5), {from(0)}, {{9, 6}}},
    {"a line of spaces is a row", lines{header_a, "                \n"} + rows(7), {from(0)}, {}},
    {"a line cut at its first byte by a NUL is a row",
     lines{header_a} + rows(7) + lines{std::string("\0x\n", 3)},
     {from(0)},
     {}},
    {"a header line with text after its code", lines{":41 the letter A\n"} + rows(8), {from(0)}, {}},
};

std::string joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line;
    return text;
}

std::string data_bytes(const std::vector<std::string> &glyph_rows)
{
    std::string bytes;
    for (const std::string &r : glyph_rows) {
        char constant[8];
        // Three hex digits, zero-padded: the byte 0x1C becomes H'01C.
        std::snprintf(constant, sizeof constant, "H'%03X", reference_row_byte(r));
        if (!bytes.empty())
            bytes += ',';
        bytes += constant;
    }
    return bytes;
}

// A line as ANK8H.FNT quotes it: always with a line end.
std::string ended(const std::string &line)
{
    return line.ends_with('\n') ? line : line + "\n";
}

// ANK8H.FNT as the table says it must be.
std::string expected_output(const grouping_case &c, const std::vector<std::string> &read)
{
    std::string blocks;
    for (const std::vector<std::size_t> &glyph : c.glyphs) {
        std::vector<std::string> glyph_rows;
        // Starts at 1 because slot 0, the header, goes to block as an argument of its own.
        for (std::size_t i = 1; i < 9; i++)
            glyph_rows.push_back(ended(read[glyph[i]]));
        blocks += block(glyph_rows, data_bytes(glyph_rows), ended(read[glyph[0]]));
    }
    // The last byte matches what write_end_marker adds in dotasm_output.
    return dos(blocks) + "\x1A";
}

std::string dotasm_output(const std::string &source)
{
    std::string output, echo;
    dos_input in;
    dos_output out, console;
    dos_open(in, memory_source(source));
    dos_open(out, memory_sink(output));
    dos_open(console, memory_sink(echo));
    // Any other result leaves the marker out, and the comparison then fails, as expected_output
    // always ends with it.
    if (read_font(in, out, console) == font_result::end_of_input)
        write_end_marker(out);
    // Must come before output is returned, so that bytes still held in out reach it.
    dos_flush(out);
    return output;
}

std::string without_lf(std::string line)
{
    if (line.ends_with('\n'))
        line.pop_back();
    return line;
}

TEST(GroupingConformance, DotasmWritesTheGlyphsOfTheTable)
{
    for (const grouping_case &c : cases) {
        std::string source = dos(joined(c.lines));
        // The expected text quotes the lines as read back from source, not c.lines, so
        // reference_lines must yield one line per table entry for the indices to hold.
        EXPECT_EQ(dotasm_output(source), expected_output(c, reference_lines(source))) << c.what;
    }
}

TEST(GroupingConformance, DotfontModelHoldsTheGlyphsOfTheTable)
{
    for (const grouping_case &c : cases) {
        std::string source = dos(joined(c.lines));
        std::vector<std::string> read = reference_lines(source);
        font_model model = font_model_of(source);
        // Ends the test on a mismatch, since the loops below index the model by the table's sizes.
        ASSERT_EQ(model.glyphs.size(), c.glyphs.size()) << c.what;
        for (std::size_t g = 0; g < c.glyphs.size(); g++)
            for (std::size_t slot = 0; slot < 9; slot++) {
                std::size_t index = c.glyphs[g][slot];
                EXPECT_EQ(model.glyphs[g].text[slot], without_lf(read[index])) << c.what << ", slot " << slot;
                // Indices count from 0 and the model's line numbers from 1.
                EXPECT_EQ(model.glyphs[g].line[slot], static_cast<long>(index + 1)) << c.what << ", slot " << slot;
                if (slot > 0) {
                    EXPECT_EQ(model.glyphs[g].rows[slot - 1], reference_row_byte(read[index])) << c.what;
                }
            }
        ASSERT_EQ(model.dropped.size(), c.dropped.size()) << c.what;
        for (std::size_t d = 0; d < c.dropped.size(); d++) {
            EXPECT_EQ(model.dropped[d].first_line, static_cast<long>(c.dropped[d].first + 1)) << c.what;
            EXPECT_EQ(model.dropped[d].lines_read, c.dropped[d].count) << c.what;
            EXPECT_EQ(model.dropped[d].first_text, without_lf(read[c.dropped[d].first])) << c.what;
        }
    }
}

} // namespace
