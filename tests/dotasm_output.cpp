/*
 * Turns the text of an ANK8H.FNT back into glyph blocks by searching for its .DATA.B lines, and
 * gets such a text by running dotasm on a font in a scratch directory. Layout that is not as
 * expected is reported through EXPECT while the parsing goes on, so the functions are meant to be
 * called from a running test.
 */
#include "dotasm_output.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// "H'0A5" and the like.
std::uint8_t data_byte(std::string_view text)
{
    EXPECT_TRUE(text.starts_with("H'")) << text;
    return static_cast<std::uint8_t>(std::strtoul(std::string(text.substr(2, 3)).c_str(), nullptr, 16));
}

} // namespace

std::vector<ank8h_block> blocks_of_ank8h(std::string_view output)
{
    constexpr std::string_view data = "\t.DATA.B\t", remark = "\t; ", line_end = "\r\n";
    std::vector<ank8h_block> blocks;
    for (std::size_t at = 0; (at = output.find(data, at)) != std::string_view::npos;) {
        ank8h_block block;
        at += data.size();
        // A value is five characters, such as H'0A5, and one separator follows it, hence steps of
        // 6. After the eighth value there is a tab instead, so the remark starts at `at - 1`.
        for (std::size_t row = 0; row < block.rows.size(); row++, at += 6)
            block.rows[row] = data_byte(output.substr(at, 5));
        EXPECT_EQ(output.substr(at - 1, remark.size()), remark);
        std::size_t header = at - 1 + remark.size(), end = output.find(line_end, header);
        block.header = output.substr(header, end - header);
        blocks.push_back(block);
        at = end;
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
