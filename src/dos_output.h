// Writing DOS text: every LF becomes CR LF, here and nowhere else; every
// other byte, Ctrl-Z included, passes unchanged. Writes are buffered; a
// terminal gets every printed text at once.
#pragma once

#include "byte_io.h"
#include "dos_input.h"

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

inline constexpr std::size_t dos_output_buffer_size = 128 * 1024;

struct dos_output {
    byte_sink sink;
    bool unbuffered = false;   // a terminal: every print goes out at once
    bool failed = false;       // a write failed; later writes are dropped
    bool verbatim = false;     // the bytes are a file name: shown as typed
    std::size_t used = 0;      // buf[0, used) waits to be written
    std::vector<char> buf;
};

// Starts writing to `sink`; the buffer is allocated once and then reused.
void dos_open(dos_output &out, byte_sink sink, bool unbuffered = false);

// A text with at most one "%s", split at compile time where the argument goes.
struct dos_format {
    std::string_view before, after;
    bool has_arg;
    bool has_lf; // in `before` or `after`
    consteval dos_format(const char *text)
    {
        std::string_view all = text;
        std::size_t at = all.find("%s");
        has_arg = at != std::string_view::npos;
        before = all.substr(0, at);
        after = has_arg ? all.substr(at + 2) : std::string_view{};
        has_lf = all.find('\n') != std::string_view::npos;
    }
};

// Both return false when any write of the stream has failed, now or before.
bool dos_flush(dos_output &out);
bool dos_close(dos_output &out);

namespace dos_detail {

void write_slow(dos_output &out, std::string_view bytes);
void print_line_slow(dos_output &out, const dos_format &format, dos_line line);

constexpr std::size_t short_text = 16;

inline std::size_t room(const dos_output &out)
{
    return out.buf.size() - out.used;
}

// Copies a text to p with every LF as CR LF; p has room for twice the text.
inline char *put_text(char *p, std::string_view text)
{
    for (char c : text) {
        if (c == '\n')
            *p++ = '\r';
        *p++ = c;
    }
    return p;
}

// Copies a text that holds no LF.
inline char *put_plain(char *p, std::string_view text)
{
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// Copies n bytes. A row line is 16 to 32 bytes long: two fixed-size copies
// that overlap compile to four moves, where memcpy would be a call.
inline void copy_bytes(char *to, const char *from, std::size_t n)
{
    if (n >= 16 && n <= 32) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else {
        std::memcpy(to, from, n);
    }
}

// Copies a line's text, and CR LF when an LF ended it.
inline char *put_line(char *p, dos_line line)
{
    copy_bytes(p, line.text.data(), line.text.size());
    p += line.text.size();
    if (line.has_lf) {
        *p++ = '\r';
        *p++ = '\n';
    }
    return p;
}

} // namespace dos_detail

// The two functions below run for every line of the input and of the
// output. Inline, with one room check per call, they keep a whole
// conversion at 147 million instructions on a 10 MB font; through the slow
// paths it took 527 million, and 2.5 times as long.

// Writes bytes. Short texts, mostly constants that the compiler folds,
// are translated straight into the buffer.
inline void dos_write(dos_output &out, std::string_view bytes)
{
    using namespace dos_detail;
    if (bytes.size() > short_text || room(out) < 2 * short_text)
        return write_slow(out, bytes);
    out.used = static_cast<std::size_t>(put_text(out.buf.data() + out.used, bytes) - out.buf.data());
}

// Writes `format` with a line for its "%s"; a terminal gets it at once.
inline void dos_print_line(dos_output &out, const dos_format &format, dos_line line)
{
    using namespace dos_detail;
    if (format.has_lf || room(out) < format.before.size() + line.text.size() + 2 + format.after.size())
        return print_line_slow(out, format, line);
    char *p = out.buf.data() + out.used;
    p = put_plain(p, format.before);
    p = put_line(p, line);
    p = put_plain(p, format.after);
    out.used = static_cast<std::size_t>(p - out.buf.data());
    if (out.unbuffered)
        dos_flush(out);
}

// Writes `format` with `arg` for its "%s"; a terminal gets it at once.
void dos_print(dos_output &out, const dos_format &format, std::string_view arg = {});

// The same with a file name for the "%s": on a terminal that converts the
// console's text the name is shown as typed, unconverted.
void dos_print_name(dos_output &out, const dos_format &format, std::string_view name);

// The same for a line that comes in pieces: what stands before the "%s"
// with the first piece, each further piece, then the line end and the rest.
void dos_print_begin(dos_output &out, const dos_format &format, std::string_view first_piece);
void dos_print_more(dos_output &out, std::string_view piece);
void dos_print_end(dos_output &out, const dos_format &format, bool has_lf);
