// The console: Shift-JIS text shown on a UTF-8 terminal.
#pragma once

#include <iconv.h>
#include <string>
#include <string_view>

struct utf8_console {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    std::string pending;   // the lead byte of a character whose trail byte has not come yet
    std::string converted; // what the last conversion produced
};

// True when fd is a terminal and the locale's character set is UTF-8;
// prepares `console` for converting then.
bool open_utf8_console(utf8_console &console, int fd);

// Code page 932 to UTF-8. A byte that does not begin a valid character
// becomes U+FFFD and the conversion goes on with the next byte. The view
// stays valid until the next call.
std::string_view to_utf8(utf8_console &console, std::string_view cp932);
// What an unfinished character at the very end of the output becomes.
std::string_view finish_utf8(utf8_console &console);
