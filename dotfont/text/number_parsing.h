// SPDX-License-Identifier: MIT
// Numbers from the command line and the environment, one way for all of
// them: the whole text is the number, and it is in range, or it is refused
// before anything uses it, however many digits it has.
#pragma once

#include <charconv>
#include <string_view>

// `text`, all of it, as a number from `lowest` to `highest` written in
// `base` (10, or 16 for codes); false for no digits, anything before or
// after them (a space, a '+', a second number), a '-' where no number is
// negative (not even "-0"), or a number out of range.
inline bool parse_number(std::string_view text, int lowest, int highest, int &value, int base = 10)
{
    if (lowest >= 0 && text.starts_with('-'))
        return false;
    int parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, base);
    if (error != std::errc{} || end != text.data() + text.size() || parsed < lowest || parsed > highest)
        return false;
    value = parsed;
    return true;
}

// A byte code as headers spell it: one or two hexadecimal digits.
inline bool parse_byte_code(std::string_view text, int &code)
{
    constexpr int most_digits = 2;
    return text.size() <= most_digits && parse_number(text, 0, 0xFF, code, 16);
}
