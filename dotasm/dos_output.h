// SPDX-License-Identifier: MIT
// Writing DOS text: every LF becomes CR LF, here and nowhere else; every
// other byte, Ctrl-Z included, passes unchanged. Writes are buffered; a
// terminal gets every printed text at once.
#pragma once

#include "byte_io.h"
#include "dos_format.h"
#include "dos_line.h"
#include "written_out_loop.h"
#include "zeroed_buffer.h"

#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

inline constexpr std::size_t dos_output_buffer_size = 128 * 1024;

// Bytes past the buffer's end that a fixed-size copy may spill into; they
// are overwritten or never written out. The widest such copy is a short
// line's: dos_short_line bytes from the start of its text, which lies inside
// the buffer. A block writer's own copies must reach no further.
inline constexpr std::size_t dos_output_spill = dos_short_line;

struct dos_output {
    byte_sink sink;
    bool unbuffered = false;   // a terminal: every print goes out at once
    bool discards = false;     // the sink throws everything away: prints build nothing
    bool failed = false;       // a write failed; later writes are dropped
    bool verbatim = false;     // the bytes are a file name: shown as typed
    std::size_t used = 0;      // buf[0, used) waits to be written
    zeroed_buffer buf;         // dos_output_buffer_size bytes and the spill
};

// Starts writing to `sink`; the buffer is allocated once and then reused.
void dos_open(dos_output &out, byte_sink sink, bool unbuffered = false);

// Both return false when any write of the stream has failed, now or before.
bool dos_flush(dos_output &out);
bool dos_close(dos_output &out);

namespace dos_detail {

void write_slow(dos_output &out, std::string_view bytes);
void print_line_slow(dos_output &out, const dos_format &format, dos_line line);

constexpr std::size_t short_text = 16;

inline std::size_t room(const dos_output &out)
{
    return dos_output_buffer_size - out.used;
}

// Copies a text to p with every LF as CR LF; p has room for twice the text,
// as all of it may be LFs.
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

// Copies a line's text, and CR LF when an LF ended it. A short text is
// copied in one fixed-size block, which compiles to two moves where memcpy
// would be a call; what it copies past the text lands in the buffer's
// spill or is overwritten next.
inline char *put_line(char *p, dos_line line)
{
    std::size_t n = line.text.size();
    if (n <= dos_short_line) // spelt out: with the size chosen inside, GCC calls memcpy
        std::memcpy(p, line.text.data(), dos_short_line);
    else
        std::memcpy(p, line.text.data(), n);
    p += n;
    std::memcpy(p, "\r\n", 2);
    return p + (line.has_lf ? 2 : 0);
}

// The most bytes put_formatted writes for `line`, a format without LF.
inline std::size_t formatted_size(const dos_format &format, dos_line line)
{
    return format.before.size() + line.text.size() + 2 + format.after.size();
}

inline char *put_formatted(char *p, const dos_format &format, dos_line line)
{
    p = put_plain(p, format.before);
    p = put_line(p, line);
    return put_plain(p, format.after);
}

inline void advance_to(dos_output &out, char *end)
{
    out.used = static_cast<std::size_t>(end - out.buf.data());
}

// Calls `each` with every line in turn: written out where the type of
// `lines` fixes their count, as for a glyph of a known shape.
template <class Lines, class Each>
[[gnu::always_inline]] inline void for_each_line(const Lines &lines, Each &&each)
{
    if constexpr (requires { std::integral_constant<std::size_t, Lines::size()>{}; }) {
        for_each_index<Lines::size()>([&](auto i) { each(lines[i]); });
    } else {
        for (std::size_t i = 0; i < lines.size(); i++)
            each(lines[i]);
    }
}

} // namespace dos_detail

// The functions below run for every line of the input and of the output:
// inline, with one room check per call, they spare the calls and the
// checks of the slow paths (the figures are in bench/README.md).

// Writes bytes. Short texts, mostly constants that the compiler folds,
// are translated straight into the buffer.
inline void dos_write(dos_output &out, std::string_view bytes)
{
    using namespace dos_detail;
    if (bytes.size() > short_text || room(out) < 2 * short_text)
        return write_slow(out, bytes);
    advance_to(out, put_text(out.buf.data() + out.used, bytes));
}

// Writes bytes that hold no LF.
inline void dos_write_plain(dos_output &out, std::string_view text)
{
    using namespace dos_detail;
    if (room(out) < text.size())
        return write_slow(out, text);
    advance_to(out, put_plain(out.buf.data() + out.used, text));
}

// Writes `format` with a line for its "%s"; a terminal gets it at once.
inline void dos_print_line(dos_output &out, const dos_format &format, dos_line line)
{
    using namespace dos_detail;
    if (out.discards)
        return;
    if (format.has_lf || room(out) < formatted_size(format, line))
        return print_line_slow(out, format, line);
    advance_to(out, put_formatted(out.buf.data() + out.used, format, line));
    if (out.unbuffered)
        dos_flush(out);
}

// The same for each of `lines` in turn, with one room check for all: for
// the nine echoed lines of a glyph, fewer instructions than a check for each.
// `lines` is any sequence that gives dos_line by index; where the lengths
// are constants, as for a glyph of a known shape, the copies fold.
template <class Lines>
inline void dos_print_lines(dos_output &out, const dos_format &format, const Lines &lines)
{
    using namespace dos_detail;
    if (out.discards)
        return;
    std::size_t size = 0;
    for_each_line(lines, [&](dos_line line) { size += formatted_size(format, line); });
    if (format.has_lf || out.unbuffered || room(out) < size) {
        for (std::size_t i = 0; i < lines.size(); i++)
            dos_print_line(out, format, lines[i]);
        return;
    }
    char *p = out.buf.data() + out.used;
    for_each_line(lines, [&](dos_line line) { p = put_formatted(p, format, line); });
    advance_to(out, p);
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
