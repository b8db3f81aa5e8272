// Reading DOS text: every CR is removed, a NUL ends the text of its line,
// and the first Ctrl-Z ends the input. This is the only place where input
// line ends are handled.
#pragma once

#include "byte_io.h"

#include <cstddef>
#include <string_view>
#include <vector>

#ifndef DOTASM_INPUT_BUFFER_SIZE
#define DOTASM_INPUT_BUFFER_SIZE (128 * 1024)
#endif
inline constexpr std::size_t dos_input_buffer_size = DOTASM_INPUT_BUFFER_SIZE;

enum class read_result { line, end_of_input, read_error };

struct dos_input {
    byte_source source;
    std::vector<char> buf;     // holds only the line being read and what follows it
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

// Sets `line` to the next line, or to the next piece of a line that does
// not fit in the buffer. A piece that continues has text; the last piece of
// a line may be empty. The text is valid until the next call. The bytes
// after a NUL up to the line's LF are read and dropped. A read error is
// reported even when part of a line came before it.
read_result dos_read_line(dos_input &in, dos_line &line);

void dos_close(dos_input &in);
