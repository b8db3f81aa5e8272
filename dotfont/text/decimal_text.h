// SPDX-License-Identifier: MIT
// A number's decimal digits held in a value of their own, for the
// arguments of format_text and the numbers of a diagnostic's place: a
// message made in every glyph then builds no string for its numbers.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

struct decimal_text {
    std::array<char, 24> digits; // a 64-bit number's 20 and a sign, with room
    std::size_t size;

    explicit decimal_text(long long n)
        : size(static_cast<std::size_t>(std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr -
                                        digits.data()))
    {
    }
    operator std::string_view() const { return {digits.data(), size}; }
};
