// dotfont against dotasm on the fonts of the other suites, generated and
// hostile: `dotfont list` names exactly the blocks of dotasm's ANK8H.FNT
// (order, header text, row bytes), and every non-blank line that no block
// holds is in a group that dotfont reports dropped.
#include "font_generator.h"
#include "font_model.h"
#include "generated_fonts.h"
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

bool hex3(std::string_view text, std::size_t at, unsigned &value)
{
    if (at + 5 > text.size() || text.substr(at, 2) != "H'")
        return false;
    value = 0;
    for (std::size_t i = at + 2; i < at + 5; i++) {
        char c = text[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return true;
}

// The data lines of ANK8H.FNT: a tab, .DATA.B, a tab, eight constants,
// a tab, "; " and the header up to its CR LF (or the end marker).
std::vector<glyph_entry> blocks_of(std::string_view output)
{
    std::vector<glyph_entry> entries;
    constexpr std::string_view directive = "\t.DATA.B\t";
    for (std::size_t at = output.find(directive); at != std::string_view::npos; at = output.find(directive, at + 1)) {
        std::size_t p = at + directive.size();
        glyph_entry entry;
        bool whole = true;
        for (int i = 0; i < 8 && whole; i++, p += 6) {
            unsigned value = 0;
            whole = hex3(output, p, value) && output[p + 5] == (i < 7 ? ',' : '\t');
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", value);
            entry.bytes += (i ? " " : "") + std::string(hex);
        }
        if (!whole || output.substr(p, 2) != "; ")
            continue; // a row's text that only looks like a data line
        std::size_t end = std::min(output.find("\r\n", p), output.size() - 1);
        entry.header = output.substr(p + 2, end - p - 2);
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
    run_result list = run_dotasm(dir, {.program = DOTFONT_BINARY, .args = {"list", "font.txt"}});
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

std::vector<std::pair<std::string, std::string>> suite_fonts()
{
    std::vector<std::pair<std::string, std::string>> fonts;
    std::string generated;
    generate_font(generated, 200 * 1000);
    fonts.emplace_back("benchmark font", generated);
    for (unsigned number = 0; number <= all_font_damages; number += 5)
        fonts.emplace_back("generated font " + std::to_string(number), generated_font(number, number));
    for (const char *folder : {"/fuzz/seeds", "/examples"})
        for (const std::string &name : list_dir(DOTASM_SOURCE_DIR + std::string(folder)))
            if (!std::filesystem::is_directory(DOTASM_SOURCE_DIR + std::string(folder) + "/" + name))
                fonts.emplace_back(name, read_file(DOTASM_SOURCE_DIR + std::string(folder) + "/" + name));
    return fonts;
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
