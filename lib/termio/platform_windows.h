// What the Windows platform layer and console have beyond platform.h and
// console.h, for each other and for their tests.
#pragma once

#include "console.h"

#include <string>
#include <string_view>

// UTF-8 as UTF-16; empty when it is not UTF-8.
std::wstring utf16_of_utf8(std::string_view utf8);

// Text in Shift-JIS (code page 932), "?" for a character it cannot hold.
std::string shift_jis_of(std::wstring_view text);

// Shift-JIS as UTF-16 for the console. A byte that begins no valid
// character becomes U+FFFD and the conversion goes on with the next byte; a
// lead byte at the very end waits in the console's pending byte, so that a
// character split between two writes comes out whole.
std::wstring utf16_of_cp932(utf8_console &console, std::string_view cp932);
