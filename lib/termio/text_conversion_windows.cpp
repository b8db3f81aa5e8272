// SPDX-License-Identifier: MIT
// Conversions by the system's own code page tables.
#include "text_conversion_windows.h"

#include <windows.h>

namespace {

std::string narrow(std::wstring_view text, UINT code_page)
{
    if (text.empty())
        return {};
    int size = static_cast<int>(text.size());
    // Without best fit, a character the code page lacks becomes the default
    // "?" and never a look-alike; UTF-8 takes no flags and no default.
    DWORD flags = code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int length = WideCharToMultiByte(code_page, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(code_page, flags, text.data(), size, out.data(), length, nullptr, nullptr);
    return out;
}

// The code pages other than UTF-8 hold no character beyond the Basic
// Multilingual Plane, and the system would make one "?" of each of its two
// UTF-16 halves: each pair becomes the one "?" here.
std::wstring one_unit_per_character(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); i++) {
        bool pair = IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size() && IS_LOW_SURROGATE(text[i + 1]);
        if (pair) {
            out += L'?';
            i++;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::wstring utf16_of_utf8(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    int size = static_cast<int>(utf8.size());
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, out.data(), length);
    return out;
}

std::string utf8_of_utf16(std::wstring_view text)
{
    return narrow(text, CP_UTF8);
}

std::string text_in_code_page(std::wstring_view text, UINT code_page)
{
    return code_page == CP_UTF8 ? narrow(text, CP_UTF8) : narrow(one_unit_per_character(text), code_page);
}

std::string shift_jis_of(std::wstring_view text)
{
    return text_in_code_page(text, shift_jis_code_page);
}
