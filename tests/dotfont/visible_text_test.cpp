// SPDX-License-Identifier: MIT
// Text from a font made safe to show: every control byte escaped wherever
// it stands in a text of any length (the search for them goes by blocks of
// bytes, whose ends and overlaps are where a byte would be missed), and
// nothing else changed.
#include "output/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a byte becomes, one at a time.
std::string shown(unsigned char byte, tab_shown tabs)
{
    constexpr std::string_view digits = "0123456789abcdef";
    if (byte >= 0x20 && byte != 0x7F)
        return std::string(1, static_cast<char>(byte));
    if (byte == '\t' && tabs == tab_shown::kept)
        return "\t";
    return std::string{'<', digits[byte >> 4], digits[byte & 0xF], '>'};
}

TEST(VisibleText, EachControlByteIsEscapedWhereverItStands)
{
    // The edges of the control bytes, and bytes from 0x80 (Shift-JIS lead
    // and trail bytes), which stay.
    const unsigned char bytes[] = {0x00, 0x09, 0x0A, 0x1B, 0x1F, 0x20, 0x7E, 0x7F, 0x80, 0x81, 0x9F, 0xE0, 0xFF};
    for (tab_shown tabs : {tab_shown::escaped, tab_shown::kept})
        for (std::size_t size = 1; size <= 40; size++)
            for (std::size_t at = 0; at < size; at++)
                for (unsigned char byte : bytes) {
                    std::string text(size, 'a');
                    text[at] = static_cast<char>(byte);
                    std::string expected = std::string(at, 'a') + shown(byte, tabs) + std::string(size - at - 1, 'a');
                    std::string escaped;
                    EXPECT_EQ(visible_text(text, escaped, tabs), expected)
                        << "byte " << int{byte} << " at " << at << " of " << size;
                }
}

TEST(VisibleText, PlainTextIsGivenBackItself)
{
    std::string text = "a line of forty bytes and more, all plain";
    std::string escaped;
    EXPECT_EQ(visible_text(text, escaped).data(), text.data());
    EXPECT_EQ(visible_text("", escaped), "");
}

} // namespace
