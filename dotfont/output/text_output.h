// SPDX-License-Identifier: MIT
// dotfont's standard output and standard error: Shift-JIS text, converted
// into the character set of the user's locale on a terminal and redirected
// alike (UTF-8 under a UTF-8 locale), and unchanged under a Shift-JIS locale
// or the C locale; on Windows shown as is on a console and redirected in the
// console's code page with CR LF line ends. Buffered, except on a terminal.
#pragma once

#include "console.h"
#include "output/piece_copy.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct text_output {
    console_converter terminal;
    byte_sink sink;
    bool is_terminal = false;
    bool failed = false;
    std::vector<char> buffer; // of fixed size
    std::size_t used = 0;
};

// Starts writing to descriptor fd. The stream must not move after it.
void text_open(text_output &out, int fd);
// Shift-JIS text.
void text_write(text_output &out, std::string_view cp932);
// A file name as given, unconverted: it is in the locale's character set;
// its control bytes shown as a font's are.
void text_write_name(text_output &out, std::string_view name);

// A file name as text_write_name shows it on `out`, made once for the
// many diagnostics of one file: each would otherwise look at the whole
// name for control bytes again.
struct shown_name {
    std::string text;      // its control bytes escaped
    bool verbatim = false; // written past the conversion, not through the buffer
};
shown_name text_shown_name(const text_output &out, std::string_view name);
void text_write_shown(text_output &out, const shown_name &name);
// Writes what the buffer holds, before bytes that go to out.sink itself.
void text_flush(text_output &out);
// Whether the output is a terminal that shows Unicode, half blocks and all.
bool text_on_unicode_terminal(const text_output &out);
// False when any write failed.
bool text_close(text_output &out);

void text_put_beyond_room(text_output &out, std::string_view cp932);

// Shift-JIS text, into the buffer alone: the pieces of one message are put
// one after another and then shown by text_write of the last, without a
// write to a terminal for each. Inline, a piece of known size is copied
// without a call.
inline void text_put(text_output &out, std::string_view cp932)
{
    if (cp932.size() > out.buffer.size() - out.used) {
        text_put_beyond_room(out, cp932);
        return;
    }
    std::memcpy(out.buffer.data() + out.used, cp932.data(), cp932.size());
    out.used += cp932.size();
}

void text_put_pieces_beyond_room(text_output &out, std::initializer_list<std::string_view> pieces);

// The pieces of a message one after another, as text_put puts each, with
// one check for room for all of them. Always inline, where the compiler
// would not always choose to: the pieces are mostly literals, whose copies
// it then unrolls.
[[gnu::always_inline]] inline void text_put_all(text_output &out, std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    if (size > out.buffer.size() - out.used) {
        text_put_pieces_beyond_room(out, pieces);
        return;
    }
    char *to = out.buffer.data() + out.used;
    for (std::string_view piece : pieces)
        to = copy_piece(to, piece);
    out.used += size;
}
