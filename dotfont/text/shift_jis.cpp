// SPDX-License-Identifier: MIT
// Naming characters in messages.
#include "text/shift_jis.h"

#include "text/hex_digits.h"

namespace {

std::string byte_name(unsigned char byte)
{
    return "byte " + hex_code(byte);
}

} // namespace

std::string describe_char(std::string_view text, std::size_t at, std::size_t size)
{
    auto byte = static_cast<unsigned char>(text[at]);
    if (size == 2)
        return "'" + std::string(text.substr(at, 2)) + "'";
    if (size == 0 || byte < 0x20 || byte == 0x7F) {
        if (byte == '\t')
            return "a tab";
        return byte_name(byte);
    }
    if (byte >= 0xA1)
        return "the half-width '" + std::string(1, static_cast<char>(byte)) + "'";
    return "'" + std::string(1, static_cast<char>(byte)) + "'";
}
