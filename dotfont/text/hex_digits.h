// SPDX-License-Identifier: MIT
// Hexadecimal digits, as the headers, the .hex files and the code lists
// of dotfont spell them, in either case.
#pragma once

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
