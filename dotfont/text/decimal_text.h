// SPDX-License-Identifier: MIT
// A number's decimal digits held in a value of their own, for the
// arguments of format_text and the numbers of a diagnostic's place: a
// message made in every glyph then builds no string for its numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

struct decimal_text {
    std::array<char, 24> digits; // a 64-bit number's 20 and a sign, with room, at the end
    std::size_t start;           // where they begin

    // Two digits a step from the last, as a diagnostic makes several
    // numbers for every glyph of a font whose codes repeat.
    explicit decimal_text(long long n)
    {
        static constexpr auto pairs = [] {
            std::array<char, 200> table{};
            for (std::size_t i = 0; i < 100; i++) {
                table[2 * i] = static_cast<char>('0' + i / 10);
                table[2 * i + 1] = static_cast<char>('0' + i % 10);
            }
            return table;
        }();
        unsigned long long value = n < 0 ? 0 - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
        char *at = digits.data() + digits.size();
        for (; value >= 100; value /= 100) {
            at -= 2;
            std::memcpy(at, pairs.data() + value % 100 * 2, 2);
        }
        if (value >= 10) {
            at -= 2;
            std::memcpy(at, pairs.data() + value * 2, 2);
        } else {
            *--at = static_cast<char>('0' + value);
        }
        if (n < 0)
            *--at = '-';
        start = static_cast<std::size_t>(at - digits.data());
    }
    operator std::string_view() const { return {digits.data() + start, digits.size() - start}; }
};
