// SPDX-License-Identifier: MIT
// Import of a drawn source keeps exactly the glyphs that dotasm writes from
// it: every font source of the repository and fixtures of the grouping's
// edges are converted by dotasm and imported by dotfont, and the glyphs of
// the imported font, converted by dotasm again, are compared with dotasm's
// blocks of the source; the groups that dotasm drops are named by import
// as dotfont check names them.
#include "import_test_support.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

// The code of a header as dotasm's blocks quote it: ':' and one or two
// hexadecimal digits, up to the end, a space, a tab or ';'; -1 for none.
int code_of(const std::string &header)
{
    static const std::regex code_form(":([0-9A-Fa-f]{1,2})([ \t;].*)?");
    std::smatch match;
    if (!std::regex_match(header, match, code_form))
        return -1;
    return std::stoi(match[1].str(), nullptr, 16);
}

// The glyphs that an import keeps of dotasm's blocks: those with a code,
// in file order, each under the header import writes for it.
std::vector<ank8h_block> with_codes(const std::vector<ank8h_block> &blocks)
{
    std::vector<ank8h_block> kept;
    for (const ank8h_block &block : blocks)
        if (int code = code_of(block.header); code >= 0)
            kept.push_back({header_of(code), block.rows});
    return kept;
}

// The lines and messages of the dropped-glyph warnings in `errors`, as
// "LINE: MESSAGE", whether check's (FILE:LINE:COLUMN:) or import's
// (FILE:LINE:).
std::vector<std::string> dropped_warnings(const std::string &errors)
{
    static const std::regex warning_form(R"(^[^:]*:([0-9]+):(?:[0-9]+:)? warning: (.*) \[-Wdropped-glyph\]$)");
    std::vector<std::string> found;
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);)
        if (std::smatch match; std::regex_match(line, match, warning_form))
            found.push_back(match[1].str() + ": " + match[2].str());
    return found;
}

// Eight rows of a glyph, each drawn with '＠' and '　' (Shift-JIS).
std::string rows(int count, std::string_view line_end = "\r\n")
{
    std::string text;
    for (int row = 0; row < count; row++)
        text += sjis(row % 2 ? "＠　＠　＠　＠　" : "　＠＠　　＠＠　") + std::string(line_end);
    return text;
}

struct fixture {
    const char *what;
    std::string text;
};

std::vector<fixture> grouping_fixtures()
{
    return {
        {"a header after seven rows drops their glyph", ":41\r\n" + rows(7) + ":42\r\n" + rows(8)},
        {"a stray ninth row starts a group that the next header drops", ":41\r\n" + rows(9) + ":42\r\n" + rows(8)},
        {"a ninth row and eight more make a glyph without a code", ":41\r\n" + rows(17) + ":42\r\n" + rows(8)},
        {"blank lines inside a glyph are skipped", ":41\r\n\r\n" + rows(4) + "\r\n\r\n" + rows(4) + "\r\n"},
        {"the end of the input drops an unfinished glyph", ":41\r\n" + rows(8) + ":42\r\n" + rows(3)},
        {"a Ctrl-Z drops the glyph it cuts", ":41\r\n" + rows(8) + ":42\r\n" + rows(5) + "\x1A:43\r\n" + rows(8)},
        {"LF line ends and a remark on the header", ":41 A; the letter\n" + rows(8, "\n") + ":42\n" + rows(8, "\n")},
        {"a code drawn twice keeps both glyphs", ":41\r\n" + rows(8) + ":41\r\n" + rows(2) + rows(6)},
        {"a row shifted by a half-width space keeps dotasm's byte", ":41\r\n " + rows(8)},
        {"rows of '@' in a font drawn with '＠' keep dotasm's bytes", ":41\r\n" + rows(7) + "@@@@@@@@\r\n"},
    };
}

// Whether the line is UTF-8 with a character beyond ASCII: each lead byte
// followed by as many continuation bytes as it announces.
bool is_utf8_line(std::string_view line)
{
    bool beyond = false;
    for (std::size_t at = 0; at < line.size();) {
        auto lead = static_cast<unsigned char>(line[at++]);
        std::size_t more = lead < 0x80 ? 0 : lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2
                         : lead >= 0xF0 && lead < 0xF5                     ? 3
                                                                           : 9;
        if (more == 9 || at + more > line.size())
            return false;
        for (; more > 0; more--)
            if ((static_cast<unsigned char>(line[at++]) & 0xC0) != 0x80)
                return false;
        beyond = beyond || lead >= 0x80;
    }
    return beyond;
}

// Whether the text is a font drawn for dotasm in Shift-JIS, which import
// reads as dotasm does: no UTF-16 or UTF-8 mark, no line in UTF-8, and a
// '＠'. Other text is decoded and imported as it was meant, which dotasm
// does not do.
bool drawn_for_dotasm(const std::string &text)
{
    std::string_view before_end = std::string_view(text).substr(0, text.find('\x1A'));
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") || text.starts_with("\xEF\xBB\xBF") ||
        before_end.find("\x81\x97") == std::string_view::npos)
        return false;
    std::istringstream lines{std::string(before_end)};
    for (std::string line; std::getline(lines, line);)
        if (is_utf8_line(line))
            return false;
    return true;
}

// Imports the source, named font.txt, and compares the glyphs with
// dotasm's and the dropped groups with check's.
void expect_agreement(const std::string &what, const std::string &text)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), text);
    ASSERT_EQ(run_program(dir, DOTASM_BINARY, {"font.txt"}).status, 0) << what;
    std::vector<ank8h_block> expected = with_codes(blocks_of_ank8h(read_file(dir.in_work("ANK8H.FNT"))));
    program_run import = run_dotfont(dir, {"--missing=skip", "font.txt", "-o", "imported.txt"});
    // A font with a byte that is neither Shift-JIS nor UTF-8 is refused as
    // text that is no font, and so is one of which dotasm keeps nothing.
    if (import.errors.find("is neither UTF-8 nor CP932") != std::string::npos || expected.empty()) {
        EXPECT_EQ(import.status, 2) << what << ": " << import.errors;
        return;
    }
    ASSERT_LE(import.status, 1) << what << ": " << import.errors;
    ASSERT_EQ(run_program(dir, DOTASM_BINARY, {"imported.txt"}).status, 0) << what;
    EXPECT_EQ(blocks_of_ank8h(read_file(dir.in_work("ANK8H.FNT"))), expected) << what;
    program_run check = run_program(dir, DOTFONT_BINARY, {"check", "font.txt"});
    EXPECT_EQ(dropped_warnings(import.errors), dropped_warnings(check.errors)) << what;
}

TEST(DrawnImportAgreement, EveryRepositoryFontKeepsDotasmsGlyphs)
{
    for (const std::string &path : repository_font_sources())
        if (std::string text = read_file(path); drawn_for_dotasm(text))
            expect_agreement(path, text);
}

TEST(DrawnImportAgreement, GroupingEdgesKeepDotasmsGlyphs)
{
    for (const fixture &f : grouping_fixtures())
        expect_agreement(f.what, f.text);
}

} // namespace
