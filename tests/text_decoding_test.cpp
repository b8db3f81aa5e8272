// SPDX-License-Identifier: MIT
// Text in other encodings decoded to UTF-8 by the platform layer: the same
// table for iconv on POSIX systems and for the code pages of Windows.
#include "platform.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// Runs platform_utf8_of over a table of byte strings, one named test per row. A valid row is
// compared by its UTF-8 result, an invalid one by the offset where decoding stopped.
struct decoding_case {
    const char *name;
    platform_encoding from;
    std::string_view text;
    bool valid;
    std::string_view utf8;  // when valid
    std::size_t bad_at = 0; // when not
};

// The sv suffix keeps the NUL bytes that a plain C string would end at. Offsets count bytes from
// the start, the byte order mark included, and point at the start of the broken character: in 81
// 97 81 0A that is the lead byte at 2, not the newline at 3.
const decoding_case decoding_cases[] = {
    {"ShiftJisAtAndFullWidthSpace", platform_encoding::shift_jis, "\x81\x97\x81\x40:41\r\n"sv, true,
     "＠　:41\r\n"sv},
    {"ShiftJisHalfWidthKatakana", platform_encoding::shift_jis, "\xB1\xDF"sv, true, "ｱﾟ"sv},
    {"ShiftJisNulPasses", platform_encoding::shift_jis, "a\0b"sv, true, "a\0b"sv},
    {"ShiftJisEmpty", platform_encoding::shift_jis, ""sv, true, ""sv},
    {"ShiftJisLeadByteWithoutTrail", platform_encoding::shift_jis, "ab\x81"sv, false, {}, 2},
    {"ShiftJisLeadByteBeforeAControl", platform_encoding::shift_jis, "\x81\x97\x81\n"sv, false, {}, 2},
    {"Utf16LittleEndian", platform_encoding::utf16, "\xFF\xFE:\0" "A\0\x20\xFF"sv, true, ":A＠"sv},
    {"Utf16BigEndian", platform_encoding::utf16, "\xFE\xFF\0:\0A\xFF\x20"sv, true, ":A＠"sv},
    {"Utf16SurrogatePair", platform_encoding::utf16, "\xFF\xFE\x3D\xD8\x00\xDE"sv, true, "\U0001F600"sv},
    {"Utf16OddLastByte", platform_encoding::utf16, "\xFF\xFE:\0A"sv, false, {}, 4},
    {"Utf16LoneHighSurrogate", platform_encoding::utf16, "\xFF\xFE:\0\x3D\xD8" "A\0"sv, false, {}, 4},
    {"Utf16LoneLowSurrogate", platform_encoding::utf16, "\xFF\xFE\x00\xDE"sv, false, {}, 2},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// decoding_case.
void PrintTo(const decoding_case &c, std::ostream *out)
{
    *out << c.name;
}

class Decoding : public testing::TestWithParam<decoding_case> {};

TEST_P(Decoding, GivesTheUtf8OrTheFirstBadByte)
{
    const decoding_case &c = GetParam();
    std::string utf8;
    // No row expects this value, so a failure that leaves bad_at unset is noticed.
    std::size_t bad_at = 12345;
    ASSERT_EQ(platform_utf8_of(c.text, c.from, utf8, bad_at), c.valid);
    if (c.valid)
        EXPECT_EQ(utf8, c.utf8);
    else
        EXPECT_EQ(bad_at, c.bad_at);
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, Decoding, testing::ValuesIn(decoding_cases),
                         [](const testing::TestParamInfo<decoding_case> &info) { return info.param.name; });

} // namespace
