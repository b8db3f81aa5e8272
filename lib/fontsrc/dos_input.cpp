// SPDX-License-Identifier: MIT
// Reading DOS text from a source, one line at a time, in a buffer of fixed
// size: a line that does not fit comes out in pieces.
#include "dos_input.h"


#include <cstring>

namespace {

constexpr char ctrl_z = 0x1A;
constexpr std::size_t no_line_end = static_cast<std::size_t>(-1);

// Where the first NUL at or after `from` stands in the buffer, or its end.
std::size_t find_nul(const dos_input &in, std::size_t from)
{
    const char *buf = in.buf.data();
    const void *nul = std::memchr(buf + from, '\0', in.end - from);
    return nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - buf) : in.end;
}

// Drops every byte taken so far: the unread ones move to the front.
void move_unread_to_front(dos_input &in)
{
    if (in.begin == 0)
        return;
    std::memmove(in.buf.data(), in.buf.data() + in.begin, in.end - in.begin);
    in.end -= in.begin;
    in.next_nul -= in.begin;
    in.begin = 0;
}

void drop_unread(dos_input &in)
{
    in.begin = in.end;
    in.next_nul = in.end;
}

// Appends what the source gives next to the unread bytes, which must leave
// room in the buffer once moved to its front; false at the end of the input
// or on error. The input ends at its first Ctrl-Z.
bool read_more(dos_input &in)
{
    move_unread_to_front(in);
    while (!in.at_end) {
        if (in.before_read)
            in.before_read(in.before_read_context);
        char *fresh = in.buf.data() + in.end;
        long n = source_read(in.source, fresh, in.size - in.end);
        if (n <= 0) {
            in.at_end = true;
            in.failed = n < 0;
            return false;
        }
        std::size_t count = static_cast<std::size_t>(n);
        if (const void *z = std::memchr(fresh, ctrl_z, count)) {
            std::size_t before = static_cast<std::size_t>(static_cast<const char *>(z) - fresh);
            in.read_past_ctrl_z.assign(fresh + before + 1, count - before - 1);
            count = before;
            in.at_end = true;
            in.ctrl_z = true;
        }
        bool had_nul = in.next_nul < in.end;
        in.end += count;
        if (!had_nul)
            in.next_nul = find_nul(in, in.end - count);
        if (count > 0)
            return true;
    }
    return false;
}

// Removes every CR from p[0, n) in place, noting them; returns how many
// bytes are left.
std::size_t remove_crs(char *p, std::size_t n, dos_line_notes &notes)
{
    char *kept = p;
    for (const char *q = p; q < p + n; q++) {
        *kept = *q;
        if (*q == '\r' && notes.crs_removed++ == 0)
            notes.first_cr_at = static_cast<std::size_t>(kept - p);
        kept += *q != '\r';
    }
    return static_cast<std::size_t>(kept - p);
}

// Where the line that starts at buf[begin] ends: just past its LF, or
// no_line_end when the bytes read so far hold no LF. `scanned` counts the
// bytes after begin known to hold none. A CR that is not part of a CR LF
// sets `lone_cr`.
std::size_t find_line_end(const dos_input &in, std::size_t &scanned, bool &lone_cr)
{
    const char *buf = in.buf.data();
    for (;;) {
        std::size_t from = in.begin + scanned;
        std::size_t hit = from + line_scan::find_cr_or_lf(buf + from, in.end - from);
        if (hit == in.end) {
            scanned = hit - in.begin;
            return no_line_end;
        }
        if (buf[hit] == '\n')
            return hit + 1;
        if (hit + 1 < in.end && buf[hit + 1] == '\n')
            return hit + 2;
        lone_cr = true;
        scanned = hit + 1 - in.begin;
    }
}

// Takes buf[begin, stop) as the next line: its text up to a NUL or its
// line end, without CRs. Only the CR of a final CR LF can be in the bytes,
// unless `lone_cr` says otherwise; an ordinary line is left as it stands.
dos_line cut_line(dos_input &in, std::size_t stop, bool lone_cr)
{
    char *p = in.buf.data() + in.begin;
    std::size_t n = stop - in.begin;
    bool has_lf = n > 0 && p[n - 1] == '\n';
    if (has_lf)
        n -= n >= 2 && p[n - 2] == '\r' ? 2 : 1;
    if (in.next_nul < stop) {
        n = in.next_nul - in.begin;
        has_lf = false;
        in.next_nul = find_nul(in, stop);
        in.notes.cut_at_nul = true;
    }
    in.begin = stop;
    if (lone_cr)
        n = remove_crs(p, n, in.notes);
    return {{p, n}, has_lf};
}

// Takes every unread byte, without its CRs, as text of the current line.
std::string_view take_unread(dos_input &in, std::size_t stop)
{
    char *p = in.buf.data() + in.begin;
    std::size_t n = remove_crs(p, stop - in.begin, in.notes);
    drop_unread(in);
    return {p, n};
}

// Reads and drops the rest of a line after its NUL, up to and with its LF.
read_result skip_nul_tail(dos_input &in, dos_line &line)
{
    for (;;) {
        const char *from = in.buf.data() + in.begin;
        if (const void *lf = std::memchr(from, '\n', in.end - in.begin)) {
            in.begin = static_cast<std::size_t>(static_cast<const char *>(lf) - in.buf.data()) + 1;
            in.next_nul = find_nul(in, in.begin);
            break;
        }
        drop_unread(in);
        if (!read_more(in)) {
            if (in.failed)
                return read_result::read_error;
            break;
        }
    }
    in.in_nul_tail = false;
    in.mid_line = false;
    line = {{in.buf.data(), 0}, false, false};
    return read_result::line;
}

read_result piece(dos_line &line, std::string_view text)
{
    line = {text, false, true};
    return read_result::line;
}

} // namespace

void dos_open(dos_input &in, byte_source source, std::size_t buffer_size)
{
    zeroed_buffer buf = std::move(in.buf); // reused: it is large
    in = dos_input{};
    in.source = source;
    in.buf = std::move(buf);
    zeroed_resize(in.buf, buffer_size + dos_line_overread);
    in.size = buffer_size;
}

read_result dos_detail::read_line_slow(dos_input &in, dos_line &line)
{
    in.block = {}; // the buffer changes: the bits are found again from the next line
    in.notes = {};
    if (in.in_nul_tail)
        return skip_nul_tail(in, line);
    std::size_t scanned = 0;
    bool lone_cr = false;
    for (;;) {
        std::size_t stop = find_line_end(in, scanned, lone_cr);
        if (stop != no_line_end) {
            line = cut_line(in, stop, lone_cr);
            in.mid_line = false;
            return read_result::line;
        }
        if (in.next_nul < in.end) { // the line's text ends here, its tail is dropped
            in.in_nul_tail = true;
            in.notes.cut_at_nul = true;
            std::string_view text = take_unread(in, in.next_nul);
            if (text.empty())
                return skip_nul_tail(in, line);
            in.mid_line = true;
            return piece(line, text);
        }
        if (in.begin == 0 && in.end == in.size) { // a line longer than the buffer
            // A CR at the end may be that of a CR LF: it waits for the next
            // byte, so that a lone CR is told from it.
            bool cr_waits = in.end > 1 && in.buf[in.end - 1] == '\r';
            std::string_view text = take_unread(in, in.end - cr_waits);
            in.begin -= cr_waits;
            scanned = 0;
            lone_cr = false;
            if (text.empty())
                continue; // only CRs, which vanish
            in.mid_line = true;
            return piece(line, text);
        }
        if (!read_more(in)) {
            if (in.failed)
                return read_result::read_error;
            std::string_view text = take_unread(in, in.end);
            if (text.empty() && !in.mid_line)
                return read_result::end_of_input; // CRs vanish: no byte is left
            in.mid_line = false;
            line = {text, false, false};
            return read_result::line;
        }
    }
}

void dos_close(dos_input &in)
{
    source_close(in.source);
}
