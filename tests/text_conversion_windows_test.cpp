// SPDX-License-Identifier: MIT
// The wide command line's text as the program's messages show it.
#include "text_conversion_windows.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(WindowsTextConversion, NamesInShiftJisWithQuestionMarks)
{
    EXPECT_EQ(shift_jis_of(L"字体.txt"), "\x8E\x9A\x91\xCC.txt");
    EXPECT_EQ(shift_jis_of(L"café"), "caf?"); // no best fit: not "cafe"
    EXPECT_EQ(shift_jis_of(L""), "");
}

// A character beyond the Basic Multilingual Plane is two UTF-16 units and
// still one character that Shift-JIS lacks; a lone half is one as well.
TEST(WindowsTextConversion, OneQuestionMarkPerCharacterBeyondTheBmp)
{
    EXPECT_EQ(shift_jis_of(L"字\U0001F600.txt"), "\x8E\x9A?.txt");
    EXPECT_EQ(shift_jis_of(L"\U0001F600\U0001F4A9"), "??");
    EXPECT_EQ(shift_jis_of(std::wstring(L"a\xD83D") + L"b"), "a?b");
    EXPECT_EQ(utf8_of_utf16(L"\U0001F600"), "\xF0\x9F\x98\x80");
}

} // namespace
