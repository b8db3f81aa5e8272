// SPDX-License-Identifier: MIT
#include "dotasm_output.h"

#include "font_generator.h"
#include "generated_fonts.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

// Runs the built dotasm on font text and parses the ANK8H.FNT it leaves in a scratch directory,
// and gathers the named fonts that comparisons run over.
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
    // Numbers 0, 5, 10 and so on, up to all_font_damages at most; the name carries the number, so
    // a failure message tells which font it was.
    for (unsigned number = 0; number <= all_font_damages; number += 5)
        fonts.emplace_back("generated font " + std::to_string(number), generated_font(number, number));
    for (const std::string &path : repository_font_sources())
        fonts.emplace_back(std::filesystem::path(path).filename().string(), read_file(path));
    return fonts;
}
