// SPDX-License-Identifier: MIT
// dotfont check --format=json against check's text form on the same font:
// the same diagnostics, each object's offset the byte it points at.
#include "font_text.h"
#include "test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <regex>

namespace {

// ':41' with row 1 pushed one byte right, row 4 with a CR after its first
// cell and a '○' in its fourth, and a line after the Ctrl-Z.
std::string faulty_font()
{
    std::string font = glyph_of_code(0x41);
    // The two searches step over the header line and row 0, so `row_1` is the first byte of the
    // second row. One space there moves every two-byte cell of that row off its place by one byte.
    std::size_t row_1 = font.find("\r\n", font.find("\r\n") + 2) + 2;
    font.insert(row_1, " ");
    // Looked up only after the insert above, which moved these bytes by one. The 5 skips "; 3\r\n"
    // itself and lands on the start of the next row.
    std::size_t row_4 = font.find("; 3\r\n") + 5;
    // Cells are two bytes wide, so the fourth begins 6 bytes in. It is replaced before the CR goes
    // in at 2, which moves it on to 7.
    font.replace(row_4 + 6, 2, "\x81\x9B");
    font.insert(row_4 + 2, "\r");
    // Two literals, because in a single one the hex escape would run on through the "af" of
    // "after".
    return font + "\x1A" + "after\r\n";
}

run_result dotfont(const scratch_dir &dir, const std::vector<std::string> &args)
{
    return run_dotasm(dir, {.args = args, .program = DOTFONT_BINARY});
}

struct text_diagnostic {
    long line, column;
    std::string severity, message, name;
};

// The "FILE:LINE:COLUMN: SEVERITY: MESSAGE [-WNAME]" lines of check's text form.
std::vector<text_diagnostic> text_form(const std::string &errors)
{
    std::vector<text_diagnostic> found;
    // `.` stops at a line end and `(.*)` is greedy, so a message reaches to the last " [-W...]" of
    // its line. The search passes over text of another form.
    std::regex form(R"(font\.txt:(\d+):(\d+): (warning|error): (.*) \[-W([a-z0-9-]+)\])");
    for (std::sregex_iterator it(errors.begin(), errors.end(), form), end; it != end; ++it)
        found.push_back({std::stol((*it)[1]), std::stol((*it)[2]), (*it)[3], (*it)[4], (*it)[5]});
    return found;
}

TEST(CheckJson, SaysWhatTheTextFormSaysWithTheBytesItPointsAt)
{
    scratch_dir dir;
    const std::string font = faulty_font();
    write_file(dir.in_work("font.txt"), font);
    for (std::vector<std::string> options : {std::vector<std::string>{}, {"--werror"}, {"-Wno-lone-cr"}}) {
        SCOPED_TRACE(options.empty() ? "" : options.front());
        std::vector<std::string> text_args = {"check"}, json_args = {"check", "--format=json"};
        for (const std::string &option : options) {
            text_args.push_back(option);
            json_args.push_back(option);
        }
        text_args.push_back("font.txt");
        json_args.push_back("font.txt");
        run_result text = dotfont(dir, text_args), json = dotfont(dir, json_args);
        EXPECT_EQ(json.status, text.status);
        EXPECT_EQ(json.status, 1);
        EXPECT_EQ(json.errors, "");
        // With exceptions off, output that is not JSON becomes a discarded value, which is no
        // array, so the assertion below fails and prints it.
        nlohmann::json all = nlohmann::json::parse(json.console, nullptr, false);
        ASSERT_TRUE(all.is_array()) << json.console;
        std::vector<text_diagnostic> expected = text_form(text.errors);
        ASSERT_EQ(all.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); i++) {
            const nlohmann::json &d = all[i];
            EXPECT_EQ(d["file"], "font.txt");
            EXPECT_EQ(d["line"], expected[i].line);
            EXPECT_EQ(d["column"], expected[i].column);
            EXPECT_EQ(d["severity"], expected[i].severity);
            EXPECT_EQ(d["name"], expected[i].name);
            // The JSON carries its message in UTF-8 and the text form in Shift-JIS, so one is
            // converted before they are compared.
            EXPECT_EQ(sjis(d["message"].get<std::string>()), expected[i].message);
        }
    }
    nlohmann::json all = nlohmann::json::parse(dotfont(dir, {"check", "--format=json", "font.txt"}).console);
    // Keyed by name, so the comparison of whole maps also fails on a diagnostic of a fifth kind.
    // `at` throws if an offset lies past the font's end.
    std::map<std::string, char> pointed_at;
    for (const nlohmann::json &d : all)
        pointed_at[d["name"]] = font.at(d["offset"].get<std::size_t>());
    const std::map<std::string, char> expected = {
        {"shifted-dot", '\x81'}, // the '＠' that straddles two cells
        {"lone-cr", '\r'},
        {"not-a-dot", '\x81'}, // the lead byte of the '○' after the CR
        {"after-ctrl-z", '\x1A'},
    };
    EXPECT_EQ(pointed_at, expected);
}

TEST(CheckJson, OneArrayForAllFilesAndTroubleOnTheSide)
{
    scratch_dir dir;
    write_file(dir.in_work("clean.txt"), glyph_of_code(0x41) + "\x1A");
    write_file(dir.in_work("font.txt"), faulty_font());
    run_result run = dotfont(dir, {"check", "--format=json", "clean.txt", "missing.txt", "font.txt"});
    // The missing file decides the status, 2 and not the 1 of warnings, yet the file after it is
    // still checked.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "dotfont: missing.txt: No such file or directory\n");
    nlohmann::json all = nlohmann::json::parse(run.console, nullptr, false);
    ASSERT_TRUE(all.is_array());
    EXPECT_EQ(all.size(), 4u);
    for (const nlohmann::json &d : all)
        EXPECT_EQ(d["file"], "font.txt");
    run = dotfont(dir, {"check", "--format=json", "clean.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, "[]\n");
    run = dotfont(dir, {"check", "--format=xml", "clean.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "dotfont check: --format is text or json, not 'xml'\nTry 'dotfont check --help'.\n");
}

} // namespace
