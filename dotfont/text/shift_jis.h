// SPDX-License-Identifier: MIT
// Shift-JIS (code page 932) characters, as the checks walk a line.
#pragma once

#include "line_scan.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view full_width_at = "\x81\x97";    // '＠', a set dot
inline constexpr std::string_view full_width_space = "\x81\x40"; // '　', a clear dot

// The bytes of the character at text[at]: 1 or 2, or 0 when the byte there
// begins no valid character.
inline std::size_t sjis_char_size(std::string_view text, std::size_t at)
{
    auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF))
        return 1;
    bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    if (!lead || at + 1 >= text.size())
        return 0;
    auto trail = static_cast<unsigned char>(text[at + 1]);
    return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC) ? 2 : 0;
}

// Whether the eight bytes are four cells each '＠' or '　': lead bytes
// 0x81, trail bytes 0x97 or 0x40.
inline bool drawn_cells(std::uint64_t bytes)
{
    constexpr std::uint64_t leads = 0x00FF00FF00FF00FFu;
    if ((bytes & leads) != 0x0081008100810081u)
        return false;
    std::uint64_t trails = bytes >> 8 & leads;
    std::uint64_t known =
        line_scan::zero_bytes(trails ^ 0x0097009700970097u) | line_scan::zero_bytes(trails ^ 0x0040004000400040u);
    constexpr std::uint64_t trail_lanes = 0x0080008000800080u;
    return (known & trail_lanes) == trail_lanes;
}

// Whether the row's first sixteen bytes are eight cells each '＠' or '　',
// as nearly every row of a font is: then it needs no walk.
inline bool row_is_drawn_portable(std::string_view text)
{
    return text.size() >= 16 && drawn_cells(line_scan::load_le64(text.data())) &&
           drawn_cells(line_scan::load_le64(text.data() + 8));
}

// The same with SSE2: each cell, a 16-bit lane, compared with both.
inline bool row_is_drawn(std::string_view text)
{
#if defined(__SSE2__)
    if (text.size() < 16)
        return false;
    __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data()));
    const __m128i dot = _mm_set1_epi16(static_cast<short>(0x9781)); // '＠', its lead byte first
    const __m128i clear = _mm_set1_epi16(0x4081);                     // '　'
    __m128i known = _mm_or_si128(_mm_cmpeq_epi16(cells, dot), _mm_cmpeq_epi16(cells, clear));
    return _mm_movemask_epi8(known) == 0xFFFF;
#else
    return row_is_drawn_portable(text);
#endif
}

// Whether the line is Shift-JIS at a glance: ASCII only from `from` on,
// the bytes before being drawn cells.
inline bool is_plainly_sjis(std::string_view text, std::size_t from)
{
    std::size_t at = from;
    std::uint64_t high = 0;
    for (; at + 8 <= text.size(); at += 8)
        high |= line_scan::load_le64(text.data() + at);
    for (; at < text.size(); at++)
        high |= static_cast<unsigned char>(text[at]);
    return (high & 0x8080808080808080u) == 0;
}

// How a message names a character: as one of its kind ("a tab", "byte
// 0xA0"), or as the one it has spoken of ("the tab", "the byte 0xA0").
enum class char_reference { indefinite, definite };

// The character at text[at] of `size` bytes (0: an invalid byte) named for
// a message: "'●'", "' '", "the half-width 'ｱ'", "a tab", "byte 0xA0"; as
// the definite one "the '●'", "the tab", "the byte 0xA0".
std::string describe_char(std::string_view text, std::size_t at, std::size_t size,
                          char_reference reference = char_reference::indefinite);
