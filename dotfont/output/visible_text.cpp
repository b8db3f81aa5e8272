// SPDX-License-Identifier: MIT
// Control bytes shown as their values.
#include "output/visible_text.h"

#include "line_scan.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool is_escaped(char c, tab_shown tabs)
{
    return is_control_byte(static_cast<unsigned char>(c)) && !(c == '\t' && tabs == tab_shown::kept);
}

// Whether any byte of `text` is escaped: eight bytes a step, a word with
// none below 0x20 and no DEL passed at once, as nearly every word of a
// message is. Bytes from 0x80, whose high bit is set, never count as below.
bool has_escaped_portable(std::string_view text, tab_shown tabs)
{
    constexpr std::uint64_t spaces = 0x2020202020202020u, high_bits = 0x8080808080808080u;
    constexpr std::uint64_t dels = 0x7F7F7F7F7F7F7F7Fu;
    auto escaped = [tabs](char c) { return is_escaped(c, tabs); };
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = line_scan::load_le64(text.data() + i);
        bool maybe = (((word - spaces) & ~word & high_bits) | line_scan::zero_bytes(word ^ dels)) != 0;
        if (maybe && std::any_of(text.begin() + static_cast<std::ptrdiff_t>(i),
                                 text.begin() + static_cast<std::ptrdiff_t>(i + 8), escaped))
            return true;
    }
    return std::any_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), escaped);
}

} // namespace

// The same, sixteen bytes a step where the processor has SSE2: every
// diagnostic's message and quoted line pass through here.
bool has_escaped(std::string_view text, tab_shown tabs)
{
#if defined(__SSE2__)
    if (text.size() < 16)
        return has_escaped_portable(text, tabs);
    const __m128i below_space = _mm_set1_epi8(0x1F), del = _mm_set1_epi8(0x7F);
    // The tab where it is kept; else a space, which is no control byte.
    const __m128i kept_tab = _mm_set1_epi8(tabs == tab_shown::kept ? '\t' : ' ');
    auto any_escaped = [&](std::size_t at) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + at));
        __m128i control =
            _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(bytes, below_space), bytes), _mm_cmpeq_epi8(bytes, del));
        return _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, kept_tab), control)) != 0;
    };
    for (std::size_t at = 0; at + 16 <= text.size(); at += 16)
        if (any_escaped(at))
            return true;
    return any_escaped(text.size() - 16); // the last bytes, with some looked at already
#else
    return has_escaped_portable(text, tabs);
#endif
}

void append_visible(std::string &to, std::string_view text, tab_shown tabs)
{
    constexpr std::string_view digits = "0123456789abcdef";
    for (char c : text) {
        if (!is_escaped(c, tabs)) {
            to += c;
            continue;
        }
        auto byte = static_cast<unsigned char>(c);
        to += '<';
        to += digits[byte >> 4];
        to += digits[byte & 0xF];
        to += '>';
    }
}

std::string_view visible_text(std::string_view text, std::string &escaped, tab_shown tabs)
{
    if (!has_escaped(text, tabs))
        return text;
    escaped.clear();
    append_visible(escaped, text, tabs);
    return escaped;
}
