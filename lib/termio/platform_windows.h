// SPDX-License-Identifier: MIT
// What the Windows platform layer and console have beyond platform.h and
// console.h, for each other and for their tests.
#pragma once

#include "console.h"

#include <string>
#include <string_view>
#include <windows.h>

// A file's identity: its volume's serial number and its index on the volume.
struct file_identity {
    unsigned char volume[8];
    unsigned char index[16];
};

// The identity of an open file, from the 128-bit file id when wide_id, from
// the 64-bit file index otherwise; false when the system does not tell it.
bool identity_of(HANDLE file, bool wide_id, file_identity &id);

// Shift-JIS as UTF-16 for the console. A byte that begins no valid
// character becomes U+FFFD and the conversion goes on with the next byte; a
// lead byte at the very end waits in the console's pending byte, so that a
// character split between two writes comes out whole.
std::wstring utf16_of_cp932(console_converter &console, std::string_view cp932);

// The code page in which a Windows program writes redirected text: the
// console's, or the one a console would get when the process has none.
UINT redirected_text_code_page();
