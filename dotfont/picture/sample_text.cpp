// SPDX-License-Identifier: MIT
// Text to device codes: the text is decoded as UTF-8 and each character
// mapped to the one-byte code that the device's font is indexed by.
#include "picture/sample_text.h"

namespace {

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence that `lead` begins, and the range of
// its second byte, which rules out overlong forms, surrogates and code
// points past U+10FFFF; 0 for a byte that begins none.
struct sequence_form {
    std::size_t length = 0;
    unsigned char second_low = 0x80, second_high = 0xBF;
};

sequence_form form_of(unsigned char lead)
{
    if (lead < 0x80)
        return {1};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {};
}

// The character at the start of `text`, which is not empty.
text_character first_character(std::string_view text)
{
    unsigned char lead = static_cast<unsigned char>(text[0]);
    sequence_form form = form_of(lead);
    text_character invalid{text.substr(0, 1)};
    if (form.length == 0 || text.size() < form.length)
        return invalid;
    if (form.length > 1) {
        unsigned char second = static_cast<unsigned char>(text[1]);
        if (second < form.second_low || second > form.second_high)
            return invalid;
    }
    constexpr unsigned char lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code_point = lead & lead_bits[form.length];
    for (std::size_t i = 1; i < form.length; i++) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (!is_continuation(byte))
            return invalid;
        code_point = code_point << 6 | (byte & 0x3F);
    }
    return {text.substr(0, form.length), code_point, device_code(code_point)};
}

} // namespace

int device_code(char32_t code_point)
{
    if (code_point >= 0x20 && code_point <= 0x7E)
        return static_cast<int>(code_point);
    if (code_point >= 0xFF61 && code_point <= 0xFF9F)
        return static_cast<int>(code_point - 0xFF61 + 0xA1);
    return -1;
}

std::vector<text_character> text_characters(std::string_view utf8)
{
    std::vector<text_character> characters;
    while (!utf8.empty()) {
        characters.push_back(first_character(utf8));
        utf8.remove_prefix(characters.back().utf8.size());
    }
    return characters;
}


code_table empty_code_table()
{
    code_table table;
    table.fill(-1);
    return table;
}

void enter_code(code_table &table, int code, long position)
{
    if (code >= 0 && code < static_cast<int>(table.size()) && table[static_cast<std::size_t>(code)] < 0)
        table[static_cast<std::size_t>(code)] = position;
}

long glyph_for(const code_table &table, const text_character &character)
{
    return character.code < 0 ? -1 : table[static_cast<std::size_t>(character.code)];
}

std::vector<int> ank_codes()
{
    std::vector<int> codes;
    for (int code = 0x20; code <= 0x7E; code++)
        codes.push_back(code);
    for (int code = 0xA1; code <= 0xDF; code++)
        codes.push_back(code);
    return codes;
}
