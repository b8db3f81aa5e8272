// SPDX-License-Identifier: MIT
// The sheet's label font: every printable character is drawn, no two alike
// (a misaligned drawing would make neighbours share or lose their dots).
#include "picture/label_font.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

std::string dots_of(char c)
{
    std::string dots;
    for (int y = 0; y < label_height; y++)
        for (int x = 0; x < label_width; x++)
            dots += label_dot(c, x, y) ? '#' : '.';
    return dots;
}

TEST(LabelFont, PrintableCharactersAreDrawnAndDistinct)
{
    std::map<std::string, char> seen;
    for (char c = ' '; c <= '~'; c++) {
        std::string dots = dots_of(c);
        EXPECT_EQ(dots.find('#') == std::string::npos, c == ' ') << c;
        auto [other, added] = seen.emplace(dots, c);
        EXPECT_TRUE(added) << c << " is drawn as " << other->second;
    }
}

TEST(LabelFont, DigitsAsDrawn)
{
    EXPECT_EQ(dots_of('0'), ".#.#.##.##.#.#.");
    EXPECT_EQ(dots_of('F'), "####..##.#..#..");
    EXPECT_EQ(dots_of('~'), "...#..###..#...");
}

TEST(LabelFont, OtherBytesAreQuestionMarks)
{
    for (int byte : {0x00, 0x1F, 0x7F, 0x80, 0xB1, 0xFF})
        EXPECT_EQ(dots_of(static_cast<char>(byte)), dots_of('?')) << byte;
}

} // namespace
