// SPDX-License-Identifier: MIT
// Reading DOS text: every CR is removed, a NUL ends the text of its line,
// and the first Ctrl-Z ends the input. This is the only place where input
// line ends are handled.
#pragma once

#include "byte_io.h"
#include "dos_line.h"
#include "line_scan.h"
#include "zeroed_buffer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#ifndef DOTASM_INPUT_BUFFER_SIZE
#define DOTASM_INPUT_BUFFER_SIZE (128 * 1024)
#endif
inline constexpr std::size_t dos_input_buffer_size = DOTASM_INPUT_BUFFER_SIZE;

// Readable bytes that follow the text of every line the input gives, past
// the buffer's end too: the line scan reads a whole block from the first
// byte not taken, and a short line is copied in one block of fixed size
// from the start of its text.
inline constexpr std::size_t dos_line_overread = std::max(line_scan::block_size, dos_short_line);

enum class read_result { line, end_of_input, read_error };

// What the general path dropped from the line or piece it gave last, for a
// reader that tells the user about it.
struct dos_line_notes {
    std::size_t crs_removed = 0; // lone CRs removed from the text
    std::size_t first_cr_at = 0; // where the first of them stood in the text
    bool cut_at_nul = false;     // the text ends at a NUL; the line's tail is dropped
};

struct dos_input {
    byte_source source;
    zeroed_buffer buf;         // the line being read and what follows it; dos_line_overread more
    std::size_t size = 0;      // of the buffer, without the overread
    std::size_t begin = 0;     // buf[begin, end) holds bytes not taken yet
    std::size_t end = 0;
    std::size_t next_nul = 0;  // the first NUL in buf[begin, end), or end
    // The CRs and LFs of buf[block_at, block_at + 64) that lie before end,
    // the LFs only those after the lines taken; no LF left means they must
    // be found again. A lone CR is one that no LF follows in the block.
    std::size_t block_at = 0;
    line_scan::block_bits block;
    std::uint64_t lone_crs = 0;
    bool at_end = false;       // end of the source or Ctrl-Z reached: nothing more to read
    bool failed = false;       // a read failed
    bool mid_line = false;     // pieces of a line came, and its last piece has not
    bool in_nul_tail = false;  // the rest of this line, after a NUL, is being dropped
    bool ctrl_z = false;       // a Ctrl-Z ended the input
    std::string read_past_ctrl_z; // bytes read after it, which are dropped
    dos_line_notes notes;      // of the last line the general path gave
    // What must be done before the reader waits for input, such as showing
    // an output that holds text unseen in its buffer: called with
    // before_read_context before every read of the source. dos_open clears
    // it.
    void (*before_read)(void *context) = nullptr;
    void *before_read_context = nullptr;
};

// Starts reading `source`; the buffer is allocated once and then reused.
void dos_open(dos_input &in, byte_source source, std::size_t buffer_size = dos_input_buffer_size);

namespace dos_detail {
read_result read_line_slow(dos_input &in, dos_line &line);
}

// What reading usual lines needs of a dos_input, copied out so that it stays
// in registers while lines are taken one after another, and copied back by
// dos_commit. Taking a line through dos_input itself kept reloading its
// fields: any byte written to an output buffer might, for the compiler,
// have changed them.
struct dos_cursor {
    const char *buf;
    std::size_t begin, end, next_nul, block_at;
    line_scan::block_bits block;
    std::uint64_t lone_crs;
};

// False while the rest of a line after a NUL waits to be dropped: then no
// line is usual.
inline bool dos_cursor_of(const dos_input &in, dos_cursor &cursor)
{
    cursor = {in.buf.data(), in.begin, in.end, in.next_nul, in.block_at, in.block, in.lone_crs};
    return !in.in_nul_tail;
}

inline void dos_commit(dos_input &in, const dos_cursor &cursor)
{
    in.begin = cursor.begin;
    in.block_at = cursor.block_at;
    in.block = cursor.block;
    in.lone_crs = cursor.lone_crs;
}

// Takes the next line when it is a usual one: its LF within the 64 bytes
// from its start, no NUL before it and no CR but that of its CR LF. Any
// other line is left for the general path.
inline bool dos_take_usual_line(dos_cursor &c, dos_line &line)
{
    if (c.block.lfs == 0) { // the CRs and LFs of the 64 bytes from begin, those before end
        c.block_at = c.begin;
        c.block = line_scan::scan_block(c.buf + c.begin);
        if (std::size_t valid = c.end - c.begin; valid < line_scan::block_size) {
            std::uint64_t kept = (std::uint64_t{1} << valid) - 1;
            c.block.crs &= kept;
            c.block.lfs &= kept;
        }
        c.lone_crs = c.block.crs & ~(c.block.lfs >> 1);
        if (c.block.lfs == 0)
            return false;
    }
    // Lines taken hold no lone CR, so any lone CR below the LF is this line's.
    unsigned lf = static_cast<unsigned>(std::countr_zero(c.block.lfs));
    std::size_t lf_at = c.block_at + lf;
    if ((c.lone_crs & ((std::uint64_t{1} << lf) - 1)) != 0 || c.next_nul < lf_at)
        return false;
    std::size_t cr_before_lf = c.block.crs << 1 >> lf & 1;
    line = {{c.buf + c.begin, lf_at - c.begin - cr_before_lf}, true, false};
    c.begin = lf_at + 1;
    c.block.lfs &= c.block.lfs - 1;
    return true;
}

// Sets `line` to the next line, or to the next piece of a line that does
// not fit in the buffer. A piece that continues has text; the last piece of
// a line may be empty. The text is valid until the next call. The bytes
// after a NUL up to the line's LF are read and dropped. A read error is
// reported even when part of a line came before it.
//
// Inline, the usual line costs no call, and one scan finds the line ends
// of 64 bytes for the lines in them.
inline read_result dos_read_line(dos_input &in, dos_line &line)
{
    dos_cursor cursor;
    if (dos_cursor_of(in, cursor) && dos_take_usual_line(cursor, line)) {
        dos_commit(in, cursor);
        return read_result::line;
    }
    return dos_detail::read_line_slow(in, line);
}

// The bytes not taken yet that reading gives as they stand: those before
// the first NUL, and none while the rest of a line is being dropped or a
// line comes in pieces. At least dos_line_overread bytes past them are
// readable. A reader that knows where the line ends of some of them fall
// takes those lines with dos_take_lines.
inline std::string_view dos_plain_unread(const dos_input &in)
{
    if (in.in_nul_tail || in.mid_line)
        return {};
    return {in.buf.data() + in.begin, in.next_nul - in.begin};
}

// Takes the first `n` bytes of dos_plain_unread, which end with an LF.
inline void dos_take_lines(dos_input &in, std::size_t n)
{
    in.begin += n;
    in.block = {}; // the line ends are found again from the next line
}

// Reads as dos_read_line does, and sets in.notes for every line given: a
// usual line has nothing dropped.
inline read_result dos_read_line_noted(dos_input &in, dos_line &line)
{
    in.notes = {};
    return dos_read_line(in, line);
}

void dos_close(dos_input &in);
