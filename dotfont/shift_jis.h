// Shift-JIS (code page 932) characters, as the checks walk a line.
#pragma once

#include <cstddef>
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

// The character at text[at] of `size` bytes (0: an invalid byte) named for
// a message: "'●'", "' '", "the half-width 'ｱ'", "a tab", "byte 0xA0".
std::string describe_char(std::string_view text, std::size_t at, std::size_t size);
