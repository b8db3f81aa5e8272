// SPDX-License-Identifier: MIT
// Shift-JIS to UTF-8 for the terminal, one write at a time.
#include "console.h"

#include <gtest/gtest.h>

namespace {

// Checks the bytes a UTF-8 terminal receives when Shift-JIS text arrives in pieces. Each test gets
// a fresh converter that writes into the string screen; convert() empties screen first, so it
// returns what that one write showed, while a held lead byte lives on in the converter until the
// next write or converter_finish.
struct utf8_terminal : testing::Test {
    console_converter console;
    std::string screen;
    void SetUp() override { ASSERT_TRUE(converter_open(console, memory_sink(screen))); }
    void TearDown() override { converter_close(console); }
    std::string convert(std::string_view cp932)
    {
        screen.clear();
        EXPECT_TRUE(converter_write(console, cp932));
        return screen;
    }
};

TEST_F(utf8_terminal, CharacterSplitAcrossWritesComesOutWhole)
{
    // The escape sequence comes out at once and only 0x81 is held back.
    EXPECT_EQ(convert("\033[34m\x81"), "\033[34m");
    EXPECT_EQ(convert("\x97\r\n"), "＠\r\n");
    screen.clear();
    EXPECT_TRUE(converter_finish(console));
    EXPECT_EQ(screen, "");
}

TEST_F(utf8_terminal, LeadByteAtTheVeryEndIsReplaced)
{
    EXPECT_EQ(convert("a\x81"), "a");
    screen.clear();
    EXPECT_TRUE(converter_finish(console));
    EXPECT_EQ(screen, "\uFFFD");
}

TEST_F(utf8_terminal, InvalidBytesAreReplacedOneByOne)
{
    // 0x81 before a space is replaced alone: the space is no second byte and must survive.
    EXPECT_EQ(convert("\x80\xA0\x81 \xFF\x81\x97"), "\uFFFD\uFFFD\uFFFD \uFFFD＠");
    EXPECT_EQ(convert("\x81"), "");
    EXPECT_EQ(convert("\xFF\x81"), "\uFFFD\uFFFD"); // no character begins 0x81 0xFF
    EXPECT_EQ(convert("\x97"), "＠");
}

TEST_F(utf8_terminal, LongTextComesOutWhole)
{
    std::string cp932, utf8;
    for (int i = 0; i < 3000; i++) {
        // The single byte at every seventh step makes a period of 13 bytes, so pairs begin at odd
        // and even offsets alike and a cut at a fixed even size would split some.
        cp932 += i % 7 ? "\x81\x97" : "\xFF";
        utf8 += i % 7 ? "＠" : "\uFFFD";
    }
    EXPECT_EQ(convert(cp932), utf8);
}

} // namespace
