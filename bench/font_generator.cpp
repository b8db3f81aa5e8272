// SPDX-License-Identifier: MIT
#include "font_generator.h"

#include <cstdint>

namespace {

// xorshift64: the same dots on every machine and every run.
std::uint64_t next_random(std::uint64_t &state)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

// Bit row * 8 + cell of `dots`, counted from the lowest, sets a cell: bit 10 is row 1, cell 2.
void append_glyph(std::string &out, unsigned code, std::uint64_t dots)
{
    constexpr char hex[] = "0123456789ABCDEF";
    out += ':';
    out += hex[code >> 4 & 0xF];
    out += hex[code & 0xF];
    out += "\r\n";
    for (int row = 0; row < 8; row++) {
        for (int cell = 0; cell < 8; cell++)
            out += (dots >> (row * 8 + cell) & 1) ? "\x81\x97" : "\x81\x40";
        out += "; ";
        out += static_cast<char>('0' + row);
        out += "\r\n";
    }
}

} // namespace

void generate_font(std::string &out, std::size_t size)
{
    // Must not be zero: shifts and XORs would keep it zero and leave every glyph blank.
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    // The size is checked only between glyphs, so the last one is whole and may overshoot by up to
    // 174 bytes.
    for (unsigned code = 0; out.size() < size; code++) {
        if (code > 0)
            out += "\r\n";
        // Codes wrap after FF: code 256 gives :00 again.
        append_glyph(out, code & 0xFF, next_random(state));
    }
}
