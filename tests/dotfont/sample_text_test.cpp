// SPDX-License-Identifier: MIT
// Text to device codes: what each character becomes, and how text that is
// not UTF-8 splits.
#include "picture/sample_text.h"

#include <gtest/gtest.h>

namespace {

struct expected_character {
    std::string_view utf8;
    int code;
};

void expect_characters(std::string_view text, const std::vector<expected_character> &expected)
{
    std::vector<text_character> got = text_characters(text);
    ASSERT_EQ(got.size(), expected.size()) << text;
    for (std::size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(got[i].utf8, expected[i].utf8) << text << " at " << i;
        EXPECT_EQ(got[i].code, expected[i].code) << text << " at " << i;
    }
}

TEST(SampleText, CodesOfTheDevice)
{
    expect_characters(" ~Az", {{" ", 0x20}, {"~", 0x7E}, {"A", 0x41}, {"z", 0x7A}});
    // Half-width katakana from '｡' to '゜', and their neighbours, which have none.
    expect_characters("｡ｱﾟ", {{"｡", 0xA1}, {"ｱ", 0xB1}, {"ﾟ", 0xDF}});
    expect_characters("\uFF60\uFFA0", {{"\uFF60", -1}, {"\uFFA0", -1}});
    // Control characters, DEL, full-width and other scripts.
    expect_characters("\t\x7F", {{"\t", -1}, {"\x7F", -1}});
    expect_characters("アＡé😀", {{"ア", -1}, {"Ａ", -1}, {"é", -1}, {"😀", -1}});
}

TEST(SampleText, BytesThatAreNotUtf8StandAlone)
{
    const struct {
        std::string_view text;
        std::vector<expected_character> characters;
    } cases[] = {
        {"\x80" "A", {{"\x80", -1}, {"A", 0x41}}},                       // a lone continuation byte
        {"\xC0\x80", {{"\xC0", -1}, {"\x80", -1}}},                      // an overlong NUL
        {"\xE0\x80\x80", {{"\xE0", -1}, {"\x80", -1}, {"\x80", -1}}},    // an overlong three-byte form
        {"\xED\xA0\x80", {{"\xED", -1}, {"\xA0", -1}, {"\x80", -1}}},    // a surrogate
        {"\xF4\x90\x80\x80", {{"\xF4", -1}, {"\x90", -1}, {"\x80", -1}, {"\x80", -1}}}, // past U+10FFFF
        {"\xEF\xBD", {{"\xEF", -1}, {"\xBD", -1}}},                      // cut short at the end
        {"\xEF\xBD" "A", {{"\xEF", -1}, {"\xBD", -1}, {"A", 0x41}}},     // cut short by another character
        {"\xB1", {{"\xB1", -1}}},                                        // Shift-JIS katakana
    };
    for (const auto &c : cases)
        expect_characters(c.text, c.characters);
}

TEST(SampleText, CodePointsAreDecoded)
{
    std::vector<text_character> got = text_characters("Aé\uFF71😀\xFF");
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].code_point, U'A');
    EXPECT_EQ(got[1].code_point, U'\u00E9');
    EXPECT_EQ(got[2].code_point, U'\uFF71');
    EXPECT_EQ(got[3].code_point, U'\U0001F600');
    EXPECT_EQ(got[4].code_point, not_a_character);
}

} // namespace
