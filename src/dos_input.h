// Reading DOS text: every CR is removed, a NUL ends the text of its line,
// and the first Ctrl-Z ends the input. This is the only place where input
// line ends are handled.
#pragma once

#include "byte_io.h"
#include "line_scan.h"

#include <cstddef>
#include <string_view>
#include <vector>

#ifndef DOTASM_INPUT_BUFFER_SIZE
#define DOTASM_INPUT_BUFFER_SIZE (128 * 1024)
#endif
inline constexpr std::size_t dos_input_buffer_size = DOTASM_INPUT_BUFFER_SIZE;

// Readable bytes that follow the text of every line the input gives, past
// the buffer's end too, so that a short line can be copied in one block of
// fixed size.
inline constexpr std::size_t dos_line_overread = 64;

enum class read_result { line, end_of_input, read_error };

struct dos_input {
    byte_source source;
    std::vector<char> buf;     // the line being read and what follows it; dos_line_overread more
    std::size_t size = 0;      // of the buffer, without the overread
    std::size_t begin = 0;     // buf[begin, end) holds bytes not taken yet
    std::size_t end = 0;
    std::size_t next_nul = 0;  // the first NUL in buf[begin, end), or end
    bool at_end = false;       // end of the source or Ctrl-Z reached: nothing more to read
    bool failed = false;       // a read failed
    bool mid_line = false;     // pieces of a line came, and its last piece has not
    bool in_nul_tail = false;  // the rest of this line, after a NUL, is being dropped
};

// A line as read, or a piece of one that is longer than the buffer: its
// text without CRs and up to a NUL, and whether an LF ended it. The text
// never holds an LF.
struct dos_line {
    std::string_view text;
    bool has_lf = false;
    bool continues = false; // a piece: the line goes on in the next read
};

// Starts reading `source`; the buffer is allocated once and then reused.
void dos_open(dos_input &in, byte_source source, std::size_t buffer_size = dos_input_buffer_size);

namespace dos_detail {
read_result read_line_slow(dos_input &in, dos_line &line);
}

// Sets `line` to the next line, or to the next piece of a line that does
// not fit in the buffer. A piece that continues has text; the last piece of
// a line may be empty. The text is valid until the next call. The bytes
// after a NUL up to the line's LF are read and dropped. A read error is
// reported even when part of a line came before it.
//
// Inline, the usual line (its LF among the bytes read, no NUL before it and
// no CR but that of its CR LF) costs no call: a conversion of a 10 MB font
// took 190 million instructions through the general path, 147 million so.
inline read_result dos_read_line(dos_input &in, dos_line &line)
{
    const char *p = in.buf.data() + in.begin;
    std::size_t left = in.end - in.begin;
    std::size_t at = line_scan::find_cr_or_lf(p, left);
    std::size_t lf = at < left && p[at] == '\r' ? at + 1 : at;
    if (lf < left && p[lf] == '\n' && in.next_nul > in.begin + lf && !in.in_nul_tail) {
        line = {{p, at}, true, false};
        in.begin += lf + 1;
        in.mid_line = false;
        return read_result::line;
    }
    return dos_detail::read_line_slow(in, line);
}

void dos_close(dos_input &in);
