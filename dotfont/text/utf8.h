// SPDX-License-Identifier: MIT
// Decoding UTF-8, for the PSF 2 Unicode table and drawn text in UTF-8.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The character at `at`, which then moves past it; -1 for bytes that are no
// UTF-8 character (overlong forms and cut sequences included), which leaves
// `at` where it was.
inline long next_utf8(std::string_view text, std::size_t &at)
{
    unsigned lead = static_cast<unsigned char>(text[at]);
    int extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2
                : lead >= 0xF0 && lead < 0xF5 ? 3 : -1;
    if (extra < 0 || at + 1 + extra > text.size())
        return -1;
    std::uint32_t value = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (int i = 1; i <= extra; i++) {
        unsigned next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return -1;
        value = value << 6 | (next & 0x3F);
    }
    constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < smallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000))
        return -1;
    at += 1 + extra;
    return static_cast<long>(value);
}

inline bool is_ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The text's printable ASCII as it is, one '?' for each other character,
// be it a UTF-8 one or a byte that is none: a name or a piece of a font
// for a place that holds only ASCII.
inline std::string printable_ascii_of(std::string_view text)
{
    std::string ascii;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t from = at;
        long c = next_utf8(text, at);
        ascii += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
        if (at == from)
            at++;
    }
    return ascii;
}
