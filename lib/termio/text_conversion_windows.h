// SPDX-License-Identifier: MIT
// Text between the encodings that Windows programs meet: UTF-16 of the
// system's wide calls, UTF-8 inside the program, Shift-JIS of the DOS texts.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Shift-JIS, as Windows numbers it.
inline constexpr UINT shift_jis_code_page = 932;

// UTF-8 as UTF-16; empty when it is not UTF-8.
std::wstring utf16_of_utf8(std::string_view utf8);

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_of_utf16(std::wstring_view text);

// Text in a code page, one "?" for each character it cannot hold; in UTF-8
// (CP_UTF8) whole.
std::string text_in_code_page(std::wstring_view text, UINT code_page);

// Text in Shift-JIS (code page 932), one "?" for each character it cannot
// hold.
std::string shift_jis_of(std::wstring_view text);
