// SPDX-License-Identifier: MIT
// The console: Shift-JIS text shown on a terminal that expects UTF-8.
#pragma once

#include "byte_io.h"

#include <string_view>

// Converts code page 932 to UTF-8 on its way to `out`.
struct utf8_console {
    void *converter = nullptr; // the iconv descriptor
    char pending = 0;          // a lead byte whose trail byte has not come yet
    bool has_pending = false;
    byte_sink out;
};

// Where the console's bytes go: through `terminal` when fd is a terminal
// whose locale's character set is UTF-8, straight to fd otherwise.
byte_sink console_sink(utf8_console &terminal, int fd);

// Prepares `terminal` to convert into `out`; false when the system cannot.
bool utf8_open(utf8_console &terminal, byte_sink out);

// Converts and writes. A byte that begins no valid character becomes
// U+FFFD and the conversion goes on with the next byte; a character split
// between two writes comes out whole.
bool utf8_write(utf8_console &terminal, std::string_view cp932);

// Writes text that is already in the terminal's own encoding, unconverted.
bool utf8_write_verbatim(utf8_console &terminal, std::string_view text);

// A character still unfinished at the end of the output becomes U+FFFD.
bool utf8_finish(utf8_console &terminal);

void utf8_close(utf8_console &terminal);
