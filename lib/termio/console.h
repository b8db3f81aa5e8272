// SPDX-License-Identifier: MIT
// The console: Shift-JIS text shown on a terminal that expects another
// encoding, UTF-8 on POSIX systems and UTF-16 on a Windows console; and
// dotfont's text in the character set of the user's locale.
#pragma once

#include "byte_io.h"

#include <string_view>

// Converts code page 932 to the terminal's encoding on its way to `out`.
struct console_converter {
    void *converter = nullptr; // the iconv descriptor; unused on Windows
    unsigned code_page = 0;    // Windows: redirected text's code page; 0 on the console itself
    char pending = 0;          // a lead byte whose trail byte has not come yet
    bool has_pending = false;
    bool unicode = false; // into Unicode, which has every character of code page 932
    byte_sink out;
};

// Where the console's bytes go: through `terminal` when fd is a terminal
// whose locale's character set is UTF-8, straight to fd otherwise.
byte_sink console_sink(console_converter &terminal, int fd);

// Where dotfont's text goes: through `terminal` into the character set of
// the user's locale, on a terminal and redirected alike; straight to fd
// where that character set is Shift-JIS, or the C locale's ASCII, in which
// the text stays Shift-JIS. On Windows, as console_sink on a console, and
// redirected in the console's code page (UTF-8 under 65001) with CR LF line
// ends, as Windows programs write text.
byte_sink locale_sink(console_converter &terminal, int fd);

// Prepares `terminal` to convert into UTF-8 (UTF-16 on Windows) written to
// `out`; false when the system cannot.
bool converter_open(console_converter &terminal, byte_sink out);

// Converts and writes. A byte that begins no valid character becomes
// U+FFFD and the conversion goes on with the next byte; in a character set
// other than Unicode such a byte, and each byte of a character that the
// set cannot hold, becomes '?'. A character split between two writes comes
// out whole.
bool converter_write(console_converter &terminal, std::string_view cp932);

// Writes text that is already in the terminal's own encoding, unconverted.
bool converter_write_verbatim(console_converter &terminal, std::string_view text);

// A character still unfinished at the end of the output becomes U+FFFD
// ('?').
bool converter_finish(console_converter &terminal);

void converter_close(console_converter &terminal);
