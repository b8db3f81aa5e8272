// SPDX-License-Identifier: MIT
// Row packing: the eight cells of a row line into one byte, the leftmost
// cell in the least significant bit. Inline, so that dotasm's reading loop
// packs its rows without a call.
#pragma once

#include "dos_line.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// '＠' in Shift-JIS, the bytes 0x81 0x97 read as a little-endian cell.
inline constexpr std::uint16_t AAA = 0x9781;

inline constexpr std::size_t cells_per_row = 8;

// The first sixteen bytes of a row line, where its eight cells are.
struct font {
    unsigned char bufc[2 * cells_per_row];
};

// Cell i: bytes 2i and 2i+1 of the row, read as a little-endian value.
inline std::uint16_t bufi(const font &f, std::size_t i)
{
    return static_cast<std::uint16_t>(f.bufc[2 * i] | f.bufc[2 * i + 1] << 8);
}

// The byte of one row: cell i sets bit i when it is '＠'; cells past the
// row's end are clear.
inline std::uint8_t encode_row(std::string_view row)
{
    font font_wk;
    if (row.size() >= sizeof font_wk.bufc) {
        std::memcpy(font_wk.bufc, row.data(), sizeof font_wk.bufc);
    } else { // cells past the end of the row are clear
        std::memset(font_wk.bufc, 0, sizeof font_wk.bufc);
        std::memcpy(font_wk.bufc, row.data(), row.size());
    }
    unsigned row_dat = 0;
    for (std::size_t i = 0; i < cells_per_row; i++) {
        unsigned set = bufi(font_wk, i) == AAA; // no branch: dots are unpredictable
        row_dat = row_dat >> 1 | set << 7;
    }
    return static_cast<std::uint8_t>(row_dat);
}

// The same in one step where the processor has SSE2, one comparison for
// all eight cells. A short row must be followed by readable bytes up to
// dos_short_line, as the input stream and a line slot give it.
inline std::uint8_t encode_row_simd(std::string_view row)
{
#if defined(__SSE2__)
    static_assert(sizeof(font::bufc) <= dos_short_line);
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row.data()));
    __m128i dots = _mm_cmpeq_epi16(bytes, _mm_set1_epi16(static_cast<short>(AAA)));
    unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(dots, dots))) & 0xFF;
    if (row.size() < sizeof(font::bufc)) // a cell cut by the row's end, or past it, is clear
        bits &= (1u << row.size() / 2) - 1;
    return static_cast<std::uint8_t>(bits);
#else
    return encode_row(row);
#endif
}
