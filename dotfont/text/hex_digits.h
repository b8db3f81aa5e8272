// SPDX-License-Identifier: MIT
// Hexadecimal digits, as the headers, the .hex files and the code lists
// of dotfont spell them: read in either case, written in upper case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The digit's value, -1 for a character that is no hexadecimal digit.
inline int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

inline constexpr char upper_hex_digits[] = "0123456789ABCDEF";

// `value` in upper-case digits, at least `least_digits` of them with
// leading zeros: 0x4F as "4F", U+3042 with 4 as "3042", U+1F600 as "1F600".
inline std::string hex_digits(std::uint32_t value, std::size_t least_digits = 2)
{
    char text[8]; // the digits of 32 bits, the last first
    std::size_t count = 0;
    do {
        text[count++] = upper_hex_digits[value & 0xF];
        value >>= 4;
    } while (value != 0 || (count < least_digits && count < sizeof text));
    std::string written(count, '0');
    for (std::size_t i = 0; i < count; i++)
        written[i] = text[count - 1 - i];
    return written;
}

// A byte code as messages name it: "0x4F".
inline std::string hex_code(int code)
{
    auto byte = static_cast<std::uint8_t>(code);
    return {'0', 'x', upper_hex_digits[byte >> 4], upper_hex_digits[byte & 0xF]};
}
