// SPDX-License-Identifier: MIT
// Finding line ends fast: the first CR or LF in a run of bytes, or every CR
// and LF of a 64-byte block at once. Lines are short, so a call to memchr
// per line would cost more than the scan itself.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace line_scan {

// Eight bytes as a little-endian word, whatever the host's byte order;
// written out so that the compiler makes it one load.
inline std::uint64_t load_le64(const char *p)
{
    auto byte = [p](int i) { return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i); };
    return byte(0) | byte(1) | byte(2) | byte(3) | byte(4) | byte(5) | byte(6) | byte(7);
}

// The high bit of each byte of `word` that is zero, and no other bit.
// No carry crosses from one byte into the next.
inline std::uint64_t zero_bytes(std::uint64_t word)
{
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
    return ~(((word & low7) + low7) | word | low7);
}

inline std::size_t find_in_tail(const char *p, std::size_t i, std::size_t n)
{
    while (i < n && p[i] != '\r' && p[i] != '\n')
        i++;
    return i;
}

// The offset of the first CR or LF in p[0, n), or n; eight bytes a step,
// on any host.
inline std::size_t find_cr_or_lf_portable(const char *p, std::size_t n)
{
    constexpr std::uint64_t crs = 0x0D0D0D0D0D0D0D0Du, lfs = 0x0A0A0A0A0A0A0A0Au;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word = load_le64(p + i);
        if (std::uint64_t hits = zero_bytes(word ^ crs) | zero_bytes(word ^ lfs))
            return i + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
    }
    return find_in_tail(p, i, n);
}

// The same, sixteen bytes a step where the processor has SSE2.
inline std::size_t find_cr_or_lf(const char *p, std::size_t n)
{
#if defined(__SSE2__)
    const __m128i crs = _mm_set1_epi8('\r'), lfs = _mm_set1_epi8('\n');
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, crs), _mm_cmpeq_epi8(bytes, lfs));
        if (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits)))
            return i + static_cast<std::size_t>(std::countr_zero(mask));
    }
    return i + find_cr_or_lf_portable(p + i, n - i);
#else
    return find_cr_or_lf_portable(p, n);
#endif
}

// The CRs and LFs of a block: bit i stands for byte i.
struct block_bits {
    std::uint64_t crs = 0;
    std::uint64_t lfs = 0;
};

inline constexpr std::size_t block_size = 64;

// Bit 7 of each byte of `word` gathered into the low eight bits; the
// products of the multiplication fall on distinct bits, so none carries.
inline std::uint64_t gather_high_bits(std::uint64_t word)
{
    return (word & 0x8080808080808080u) * 0x0002040810204081u >> 56;
}

// The CRs and LFs of p[0, block_size), eight bytes a step, on any host.
inline block_bits scan_block_portable(const char *p)
{
    constexpr std::uint64_t crs = 0x0D0D0D0D0D0D0D0Du, lfs = 0x0A0A0A0A0A0A0A0Au;
    block_bits bits;
    for (std::size_t i = 0; i < block_size; i += 8) {
        std::uint64_t word = load_le64(p + i);
        bits.crs |= gather_high_bits(zero_bytes(word ^ crs)) << i;
        bits.lfs |= gather_high_bits(zero_bytes(word ^ lfs)) << i;
    }
    return bits;
}

#if defined(__SSE2__)
// Bit i set where byte i of the sixteen equals that of `of`.
inline std::uint64_t equal_bytes(__m128i bytes, __m128i of)
{
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, of)));
}
#endif

// The same with SSE2, sixteen bytes a step, written out: as a loop, GCC
// left it rolled inside the reading loop, which cost instructions every
// block. All of p[0, block_size) must be readable; bits past the bytes that
// matter are the caller's to clear.
inline block_bits scan_block(const char *p)
{
#if defined(__SSE2__)
    static_assert(block_size == 4 * 16);
    const __m128i crs = _mm_set1_epi8('\r'), lfs = _mm_set1_epi8('\n');
    const __m128i *q = reinterpret_cast<const __m128i *>(p);
    __m128i b0 = _mm_loadu_si128(q), b1 = _mm_loadu_si128(q + 1);
    __m128i b2 = _mm_loadu_si128(q + 2), b3 = _mm_loadu_si128(q + 3);
    return {equal_bytes(b0, crs) | equal_bytes(b1, crs) << 16 | equal_bytes(b2, crs) << 32 | equal_bytes(b3, crs) << 48,
            equal_bytes(b0, lfs) | equal_bytes(b1, lfs) << 16 | equal_bytes(b2, lfs) << 32 | equal_bytes(b3, lfs) << 48};
#else
    return scan_block_portable(p);
#endif
}

} // namespace line_scan
