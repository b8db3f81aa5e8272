// SPDX-License-Identifier: MIT
// Shift-JIS to UTF-16 for the Windows console, one write at a time.
#include "platform_windows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Feeds Shift-JIS to utf16_of_cp932 in one or more writes and compares the joined UTF-16 with what
// the console should show. The table gives the writes, the text and whether a lead byte is still
// held at the end; one converter serves all writes of a case, as it carries that byte from call to
// call.
struct conversion_case {
    const char *name;
    std::vector<std::string> writes;
    std::wstring screen; // what all the writes together show
    bool pending_at_end;
};

// 0x85 0x40 has the form of a pair but no character, so only 0x85 is replaced and 0x40 is read
// again as '@'. 0xFC can be a lead byte too, yet after 0x9F it must be taken as the second byte.
const conversion_case cases[] = {
    {"CharacterSplitAcrossWritesComesOutWhole", {"\033[34m\x81", "\x97\r\n"}, L"\033[34m＠\r\n", false},
    {"KanjiKanaAndAscii", {"\x8A\xBF\x8E\x9A \xB1\xDF a~"}, L"漢字 ｱﾟ a~", false},
    {"BytesThatAreNoShiftJisAreReplacedOneByOne", {"\x80\xA0\x81 \xFF\xFD\xFE\x81\x97"},
     L"\uFFFD\uFFFD\uFFFD \uFFFD\uFFFD\uFFFD＠", false},
    {"LeadByteBeforeAnotherLeadByteAcrossWrites", {"\x81", "\xFF\x81", "\x97"}, L"\uFFFD\uFFFD＠", false},
    {"PairWithoutCharacterIsReplacedByItsFirstByte", {"\x85", "\x40"}, L"\uFFFD@", false},
    {"LeadBytesAtTheEdgesOfBothRanges", {"\x81\x40\x9F\x40\xE0\x40\xFC\x40"}, L"\u3000檗漾髜", false},
    {"LastLeadByteOfTheFirstRangeSplitAcrossWrites", {"\x9F", "\xFC"}, L"滌", false},
    {"LeadByteAtTheEndWaits", {"a\x81"}, L"a", true},
    {"EveryWriteOneByte", {"\x8A", "\xBF", "\x8E", "\x9A", "\x81"}, L"漢字", true},
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// case.
void PrintTo(const conversion_case &c, std::ostream *os)
{
    *os << c.name;
}

class WindowsConsole : public testing::TestWithParam<conversion_case> {};

TEST_P(WindowsConsole, ShowsWhatAUtf8TerminalShows)
{
    const conversion_case &c = GetParam();
    console_converter console;
    std::wstring screen;
    for (const std::string &write : c.writes)
        screen += utf16_of_cp932(console, write);
    EXPECT_TRUE(screen == c.screen);
    // Text alone cannot tell a held lead byte from a lost one, so the flag is checked too.
    EXPECT_EQ(console.has_pending, c.pending_at_end);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsConsole, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<conversion_case> &info) { return info.param.name; });

TEST(WindowsConsoleText, LongTextComesOutWhole)
{
    std::string cp932;
    std::wstring expected;
    for (int i = 0; i < 3000; i++) {
        cp932 += i % 7 ? "\x81\x97" : "\xFF";
        expected += i % 7 ? L"＠" : L"\uFFFD";
    }
    console_converter console;
    EXPECT_TRUE(utf16_of_cp932(console, cp932) == expected);
}

} // namespace
