// SPDX-License-Identifier: MIT
#include "dotasm_output.h"

#include "font_generator.h"
#include "generated_fonts.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// "H'0A5" and the like.
bool data_byte(std::string_view text, std::size_t at, std::uint8_t &value)
{
    if (at + 5 > text.size() || text.substr(at, 2) != "H'")
        return false;
    unsigned number = 0;
    for (std::size_t i = at + 2; i < at + 5; i++) {
        char c = text[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return false;
        number = number * 16 + static_cast<unsigned>(digit);
    }
    value = static_cast<std::uint8_t>(number);
    return number <= 0xFF;
}

} // namespace

// The data lines: a tab, .DATA.B, a tab, eight constants, a tab, "; " and
// the header up to its CR LF (or the end marker).
std::vector<ank8h_block> blocks_of_ank8h(std::string_view output)
{
    std::vector<ank8h_block> blocks;
    constexpr std::string_view directive = "\t.DATA.B\t";
    for (std::size_t at = output.find(directive); at != std::string_view::npos; at = output.find(directive, at + 1)) {
        std::size_t p = at + directive.size();
        ank8h_block block;
        bool whole = true;
        for (std::size_t i = 0; i < block.rows.size() && whole; i++, p += 6)
            whole = data_byte(output, p, block.rows[i]) && output[p + 5] == (i < 7 ? ',' : '\t');
        if (!whole || output.substr(p, 2) != "; ")
            continue; // a row's text that only looks like a data line
        std::size_t end = std::min(output.find("\r\n", p), output.size() - 1);
        block.header = output.substr(p + 2, end - p - 2);
        blocks.push_back(block);
    }
    return blocks;
}

std::vector<ank8h_block> dotasm_blocks(std::string_view font)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), font);
    run_result run = run_dotasm(dir, {.args = {"font.txt"}});
    EXPECT_EQ(run.status, 0);
    return blocks_of_ank8h(read_file(dir.in_work("ANK8H.FNT")));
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
