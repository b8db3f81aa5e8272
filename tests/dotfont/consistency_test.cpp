// SPDX-License-Identifier: MIT
// dotfont against dotasm on the fonts of the other suites, generated and
// hostile: `dotfont list` names exactly the blocks of dotasm's ANK8H.FNT
// (order, header text with its control bytes shown, row bytes), and every non-blank line that no block
// holds is in a group that dotfont reports dropped.
#include "dotasm_output.h"
#include "source/font_model.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// A block as both programs describe it: the header text and the row bytes.
struct glyph_entry {
    std::string header;
    std::string bytes; // eight, as "1C 22 ..."
    bool operator==(const glyph_entry &) const = default;
};

std::ostream &operator<<(std::ostream &out, const glyph_entry &e)
{
    return out << "'" << e.header << "' " << e.bytes;
}

// A header as list shows it: each control byte as "<1b>".
std::string shown(std::string_view header)
{
    std::string text;
    for (char c : header) {
        auto byte = static_cast<unsigned char>(c);
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "<%02x>", byte);
        text += byte < 0x20 || byte == 0x7F ? std::string(escaped) : std::string(1, c);
    }
    return text;
}

std::vector<glyph_entry> blocks_of(std::string_view output)
{
    std::vector<glyph_entry> entries;
    for (const ank8h_block &block : blocks_of_ank8h(output)) {
        glyph_entry entry{shown(block.header), ""};
        for (std::uint8_t row : block.rows) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", row);
            if (!entry.bytes.empty())
                entry.bytes += ' ';
            entry.bytes += hex;
        }
        entries.push_back(entry);
    }
    return entries;
}

std::vector<glyph_entry> listed(std::string_view list)
{
    std::vector<glyph_entry> entries;
    std::size_t position = 0;
    for (std::size_t at = 0, lf; (lf = list.find('\n', at)) != std::string_view::npos; at = lf + 1) {
        std::string_view line = list.substr(at, lf - at);
        std::string prefix = std::to_string(position++) + " ";
        EXPECT_TRUE(line.starts_with(prefix) && line.size() >= prefix.size() + 24) << line;
        entries.push_back({std::string(line.substr(prefix.size(), line.size() - prefix.size() - 24)),
                           std::string(line.substr(line.size() - 23))});
    }
    return entries;
}

void expect_list_agrees_with_dotasm(const std::string &font, const std::string &what)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), font);
    run_result converted = run_dotasm(dir, {.args = {"font.txt"}});
    ASSERT_EQ(converted.status, 0) << what;
    run_result list = run_dotasm(dir, {.args = {"list", "font.txt"}, .program = DOTFONT_BINARY});
    ASSERT_EQ(list.status, 0) << what << ": " << list.errors;
    EXPECT_EQ(list.errors, "") << what;
    EXPECT_EQ(listed(list.console), blocks_of(read_file(dir.in_work("ANK8H.FNT")))) << what;
}

// Every non-blank line as read is in exactly one glyph or one dropped group.
void expect_every_line_accounted_for(const std::string &font, const std::string &what)
{
    std::vector<std::string> read = reference_lines(font);
    font_model model = font_model_of(font);
    std::vector<int> owners(read.size() + 1, 0);
    for (const font_glyph &glyph : model.glyphs)
        for (long line : glyph.line) {
            ASSERT_TRUE(line >= 1 && static_cast<std::size_t>(line) <= read.size()) << what << ": line " << line;
            owners[static_cast<std::size_t>(line)]++;
        }
    for (const dropped_glyph &dropped : model.dropped) {
        int left = dropped.lines_read;
        for (std::size_t line = static_cast<std::size_t>(dropped.first_line); left > 0 && line <= read.size(); line++)
            if (read[line - 1] != "\n") {
                owners[line]++;
                left--;
            }
        EXPECT_EQ(left, 0) << what << ": dropped group at line " << dropped.first_line;
    }
    for (std::size_t line = 1; line <= read.size(); line++)
        ASSERT_EQ(owners[line], read[line - 1] == "\n" ? 0 : 1) << what << ": line " << line;
}

TEST(Consistency, ListNamesTheBlocksOfAnk8hFnt)
{
    for (const auto &[what, font] : suite_fonts())
        expect_list_agrees_with_dotasm(font, what);
}

TEST(Consistency, EveryLineIsInAGlyphOrADroppedGroup)
{
    for (const auto &[what, font] : suite_fonts())
        expect_every_line_accounted_for(font, what);
}

} // namespace
