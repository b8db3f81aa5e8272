// SPDX-License-Identifier: MIT
// Control bytes shown as their values.
#include "output/visible_text.h"

#include <algorithm>

namespace {

bool is_escaped(char c, tab_shown tabs)
{
    return is_control_byte(static_cast<unsigned char>(c)) && !(c == '\t' && tabs == tab_shown::kept);
}

} // namespace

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
    if (std::none_of(text.begin(), text.end(), [tabs](char c) { return is_escaped(c, tabs); }))
        return text;
    escaped.clear();
    append_visible(escaped, text, tabs);
    return escaped;
}
