// Shift-JIS to UTF-8 for the terminal, one write at a time.
#include "console.h"

#include <gtest/gtest.h>

namespace {

struct utf8_terminal : testing::Test {
    utf8_console console;
    void SetUp() override { console.cd = iconv_open("UTF-8", "CP932"); }
    void TearDown() override { iconv_close(console.cd); }
    std::string convert(std::string_view cp932) { return std::string(to_utf8(console, cp932)); }
};

TEST_F(utf8_terminal, CharacterSplitAcrossWritesComesOutWhole)
{
    EXPECT_EQ(convert("\033[34m\x81"), "\033[34m");
    EXPECT_EQ(convert("\x97\r\n"), "＠\r\n");
    EXPECT_EQ(finish_utf8(console), "");
}

TEST_F(utf8_terminal, LeadByteAtTheVeryEndIsReplaced)
{
    EXPECT_EQ(convert("a\x81"), "a");
    EXPECT_EQ(finish_utf8(console), "\uFFFD");
}

TEST_F(utf8_terminal, InvalidBytesAreReplacedOneByOne)
{
    EXPECT_EQ(convert("\x80\xA0\x81 \xFF\x81\x97"), "\uFFFD\uFFFD\uFFFD \uFFFD＠");
}

} // namespace
