// DOS text streams: CR removal, NUL and Ctrl-Z on reading, CR LF on writing.
#include "dos_stream.h"

#include "console.h"
#include "line_scan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr char ctrl_z = 0x1A;

// Reads raw bytes into buf[end, ...); returns the count, 0 at the end, -1 on error.
long read_raw(dos_input &in)
{
    char *to = in.buf.data() + in.end;
    std::size_t room = in.buf.size() - in.end;
    if (in.fd < 0) {
        std::size_t n = std::min(in.source.size(), room);
        std::memcpy(to, in.source.data(), n);
        in.source.remove_prefix(n);
        return static_cast<long>(n);
    }
    for (;;) {
        ssize_t n = read(in.fd, to, room);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Where the first NUL at or after `from` stands in the buffer, or its end.
std::size_t find_nul(const dos_input &in, std::size_t from)
{
    const char *buf = in.buf.data();
    const void *nul = std::memchr(buf + from, '\0', in.end - from);
    return nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - buf) : in.end;
}

// Makes room after the unread bytes: moves them, and any kept lines before
// them, to the front of the buffer, and doubles the buffer when that leaves
// less than half of it free.
void make_room(dos_input &in)
{
    std::size_t from = in.keep == dos_keep_none ? in.begin : static_cast<std::size_t>(in.keep - in.base);
    if (from > 0) {
        std::memmove(in.buf.data(), in.buf.data() + from, in.end - from);
        in.base += from;
        in.begin -= from;
        in.end -= from;
        in.next_nul -= from;
    }
    if (in.buf.size() - in.end < in.buf.size() / 2)
        in.buf.resize(2 * in.buf.size());
}

// Appends more input to the unread bytes; false at the end of the input or
// on error. The input ends at its first Ctrl-Z.
bool read_more(dos_input &in)
{
    while (!in.at_end) {
        make_room(in);
        long n = read_raw(in);
        if (n <= 0) {
            in.at_end = true;
            in.failed = n < 0;
            return false;
        }
        const char *fresh = in.buf.data() + in.end;
        std::size_t count = static_cast<std::size_t>(n);
        if (const void *z = std::memchr(fresh, ctrl_z, count)) {
            count = static_cast<std::size_t>(static_cast<const char *>(z) - fresh);
            in.at_end = true;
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

// Removes every CR from p[0, n) in place; returns how many bytes are left.
std::size_t remove_crs(char *p, std::size_t n)
{
    char *kept = p;
    for (const char *q = p; q < p + n; q++) {
        *kept = *q;
        kept += *q != '\r';
    }
    return static_cast<std::size_t>(kept - p);
}

bool only_crs_left(const dos_input &in)
{
    return std::all_of(in.buf.begin() + static_cast<long>(in.begin), in.buf.begin() + static_cast<long>(in.end),
                       [](char c) { return c == '\r'; });
}

constexpr std::size_t no_line_end = static_cast<std::size_t>(-1);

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
dos_line take_line(dos_input &in, std::size_t stop, bool lone_cr)
{
    char *p = in.buf.data() + in.begin;
    std::size_t n = stop - in.begin;
    bool has_lf = n > 0 && p[n - 1] == '\n';
    if (has_lf)
        n -= n >= 2 && p[n - 2] == '\r' ? 2 : 1;
    if (in.next_nul < stop) {
        n = std::min(n, in.next_nul - in.begin);
        has_lf = false;
        in.next_nul = find_nul(in, stop);
    }
    in.begin = stop;
    if (lone_cr)
        n = remove_crs(p, n);
    return {{p, n}, has_lf};
}

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t done = write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

bool write_raw(dos_output &out, std::string_view bytes)
{
    if (out.fd < 0) {
        out.sink->append(bytes);
        return true;
    }
    return write_all(out.fd, out.utf8 ? to_utf8(*out.utf8, bytes) : bytes);
}

// Appends bytes as they are, writing the buffer out whenever it fills.
void put(dos_output &out, const char *data, std::size_t n)
{
    while (n > 0 && !out.failed) {
        std::size_t take = std::min(out.buf.size() - out.used, n);
        std::memcpy(out.buf.data() + out.used, data, take);
        out.used += take;
        data += take;
        n -= take;
        if (out.used == out.buf.size())
            dos_flush(out);
    }
}

// The buffer is reused: it is large, and nothing in it is kept.
void reset(dos_output &out, int fd, std::string *sink)
{
    out.fd = fd;
    out.sink = sink;
    out.utf8 = nullptr;
    out.unbuffered = false;
    out.failed = false;
    out.used = 0;
}

// Writes `format` with `arg` for its "%s", and an LF after `arg` when
// `end_line` asks for one; a terminal gets it at once.
void print_pieces(dos_output &out, const dos_format &format, std::string_view arg, bool end_line)
{
    dos_write(out, format.before);
    if (format.has_arg)
        dos_write(out, arg);
    if (end_line)
        dos_write(out, "\n");
    dos_write(out, format.after);
    if (out.unbuffered)
        dos_flush(out);
}

} // namespace

void dos_open_fd(dos_input &in, int fd)
{
    std::vector<char> buf = std::move(in.buf); // reused: it is large
    in = dos_input{};
    in.fd = fd;
    in.buf = std::move(buf);
    in.buf.resize(dos_buffer_size);
}

void dos_open_memory(dos_input &in, std::string_view bytes)
{
    dos_open_fd(in, -1);
    in.source = bytes;
}

void dos_open_fd(dos_output &out, int fd)
{
    reset(out, fd, nullptr);
    out.unbuffered = isatty(fd) == 1;
}

void dos_open_memory(dos_output &out, std::string &sink)
{
    reset(out, -1, &sink);
}

read_result dos_read_line(dos_input &in, dos_line &line)
{
    std::size_t scanned = 0;
    bool lone_cr = false;
    std::size_t stop;
    while ((stop = find_line_end(in, scanned, lone_cr)) == no_line_end) {
        if (!read_more(in)) {
            if (in.failed)
                return read_result::read_error;
            if (only_crs_left(in))
                return read_result::end_of_input; // CRs vanish: no byte is left
            stop = in.end; // a last line without a line end
            break;
        }
    }
    line = take_line(in, stop, lone_cr);
    return read_result::line;
}

dos_line_ref dos_ref(const dos_input &in, dos_line line)
{
    return {in.base + static_cast<std::uint64_t>(line.text.data() - in.buf.data()), line.text.size(), line.has_lf};
}

dos_line dos_line_at(const dos_input &in, dos_line_ref ref)
{
    return {{in.buf.data() + (ref.at - in.base), ref.size}, ref.has_lf};
}

void dos_keep_from(dos_input &in, std::uint64_t first)
{
    in.keep = first;
}

void dos_write_slow(dos_output &out, std::string_view bytes)
{
    for (std::size_t lf; (lf = bytes.find('\n')) != std::string_view::npos;) {
        put(out, bytes.data(), lf);
        put(out, "\r\n", 2);
        bytes.remove_prefix(lf + 1);
    }
    put(out, bytes.data(), bytes.size());
}

void dos_print(dos_output &out, const dos_format &format, std::string_view arg)
{
    print_pieces(out, format, arg, false);
}

void dos_print_line_slow(dos_output &out, const dos_format &format, dos_line line)
{
    print_pieces(out, format, line.text, line.has_lf);
}

bool dos_flush(dos_output &out)
{
    if (!out.failed && out.used > 0)
        out.failed = !write_raw(out, {out.buf.data(), out.used});
    out.used = 0;
    return !out.failed;
}

bool dos_close(dos_output &out)
{
    bool ok = dos_flush(out);
    if (ok && out.utf8)
        ok = write_all(out.fd, finish_utf8(*out.utf8));
    if (out.fd >= 0 && close(out.fd) != 0)
        ok = false;
    out.fd = -1;
    return ok;
}

void dos_close(dos_input &in)
{
    if (in.fd >= 0)
        close(in.fd);
    in.fd = -1;
}
