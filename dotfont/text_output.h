// dotfont's standard output and standard error: Shift-JIS text as dotasm
// shows it, converted to UTF-8 on a UTF-8 terminal and unchanged when
// redirected; line ends are the system's own. Buffered, except on a
// terminal.
#pragma once

#include "console.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

struct text_output {
    utf8_console terminal;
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
// A file name as given, unconverted.
void text_write_name(text_output &out, std::string_view name);
// False when any write failed.
bool text_close(text_output &out);

// Copies `bytes` to `to` and returns the end of the copy. A piece of a
// message or a font's line is mostly short: up to 32 bytes are moved in two
// overlapping words, without a call to memcpy.
inline char *copy_piece(char *to, std::string_view bytes)
{
    const char *from = bytes.data();
    std::size_t n = bytes.size();
    auto two_words = [&](auto word) {
        constexpr std::size_t size = sizeof word;
        decltype(word) head, tail;
        std::memcpy(&head, from, size);
        std::memcpy(&tail, from + n - size, size);
        std::memcpy(to + n - size, &tail, size);
        std::memcpy(to, &head, size); // last: a read of the first word then waits for no other store
    };
    struct sixteen_bytes {
        std::uint64_t low, high;
    };
    if (n > 16 && n <= 32)
        two_words(sixteen_bytes{});
    else if (n >= 8 && n <= 16)
        two_words(std::uint64_t{});
    else if (n >= 4 && n < 8)
        two_words(std::uint32_t{});
    else if (n >= 2 && n < 4)
        two_words(std::uint16_t{});
    else if (n == 1)
        *to = *from;
    else if (n > 32)
        std::memcpy(to, from, n);
    return to + n;
}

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

// The pieces of a message one after another, as text_put puts each: one
// check for room for all, one copy each.
void text_put_all(text_output &out, std::initializer_list<std::string_view> pieces);
