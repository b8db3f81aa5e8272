// SPDX-License-Identifier: MIT
// dotfont's standard output and standard error: Shift-JIS text as dotasm
// shows it, converted to UTF-8 on a UTF-8 terminal and unchanged when
// redirected; line ends are the system's own. Buffered, except on a
// terminal.
#pragma once

#include "console.h"

#include <string>
#include <string_view>

struct text_output {
    utf8_console terminal;
    byte_sink sink;
    bool is_terminal = false;
    bool failed = false;
    std::string pending;
};

// Starts writing to descriptor fd. The stream must not move after it.
void text_open(text_output &out, int fd);
// Shift-JIS text.
void text_write(text_output &out, std::string_view cp932);
// A file name as given, unconverted.
void text_write_name(text_output &out, std::string_view name);
// False when any write failed.
bool text_close(text_output &out);
