// SPDX-License-Identifier: MIT
// Copying the short pieces that messages and font lines are made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Copies `bytes` to `to` and returns the end of the copy. A piece of a
// message or a font's line is mostly short: up to 32 bytes are moved in two
// overlapping words, without a call to memcpy, and always inline, where
// a call would cost more than the copy.
[[gnu::always_inline]] inline char *copy_piece(char *to, std::string_view bytes)
{
    const char *from = bytes.data();
    std::size_t n = bytes.size();
    auto two_words = [&](auto word) {
        constexpr std::size_t size = sizeof word;
        decltype(word) head, tail;
        std::memcpy(&head, from, size);
        std::memcpy(&tail, from + n - size, size);
        std::memcpy(to + n - size, &tail, size);
        std::memcpy(to, &head, size); // last: a read of the first word then waits for no other store
    };
    struct sixteen_bytes {
        std::uint64_t low, high;
    };
    if (n > 16 && n <= 32)
        two_words(sixteen_bytes{});
    else if (n >= 8 && n <= 16)
        two_words(std::uint64_t{});
    else if (n >= 4 && n < 8)
        two_words(std::uint32_t{});
    else if (n >= 2 && n < 4)
        two_words(std::uint16_t{});
    else if (n == 1)
        *to = *from;
    else if (n > 32)
        std::memcpy(to, from, n);
    return to + n;
}
