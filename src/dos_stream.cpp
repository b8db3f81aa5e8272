// DOS text streams: CR removal, NUL and Ctrl-Z on reading, CR LF on writing.
#include "dos_stream.h"

#include "console.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr char ctrl_z = 0x1A;

// Reads raw bytes into buf[0, ...); returns the count, 0 at the end, -1 on error.
long read_raw(dos_input &in)
{
    if (in.fd < 0) {
        std::size_t n = std::min(in.source.size(), in.buf.size());
        std::memcpy(in.buf.data(), in.source.data(), n);
        in.source.remove_prefix(n);
        return static_cast<long>(n);
    }
    for (;;) {
        ssize_t n = read(in.fd, in.buf.data(), in.buf.size());
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// The input ends at its first Ctrl-Z.
std::size_t cut_at_ctrl_z(dos_input &in, std::size_t n)
{
    const char *buf = in.buf.data();
    if (const void *z = std::memchr(buf, ctrl_z, n)) {
        in.at_end = true;
        return static_cast<std::size_t>(static_cast<const char *>(z) - buf);
    }
    return n;
}

// Where the next NUL at or after `from` stands in the buffer, or its end.
std::size_t find_nul(const dos_input &in, std::size_t from)
{
    const char *buf = in.buf.data();
    const void *nul = std::memchr(buf + from, '\0', in.end - from);
    return nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - buf) : in.end;
}

// Makes buf[begin, end) non-empty; false at the end of the input or on error.
bool refill(dos_input &in)
{
    while (!in.at_end) {
        long n = read_raw(in);
        if (n <= 0) {
            in.at_end = true;
            in.failed = n < 0;
            return false;
        }
        in.begin = 0;
        in.end = cut_at_ctrl_z(in, static_cast<std::size_t>(n));
        in.next_nul = find_nul(in, 0);
        if (in.end > 0)
            return true;
    }
    return false;
}

// Appends p[0, n) to line, every CR left out.
void append_without_crs(std::string &line, const char *p, std::size_t n)
{
    std::size_t from = line.size();
    line.append(p, n);
    char *text = line.data();
    char *cr = static_cast<char *>(std::memchr(text + from, '\r', n));
    if (!cr)
        return;
    const char *end = text + line.size();
    char *kept = cr;
    for (const char *q = cr; q < end; q++) {
        *kept = *q;
        kept += *q != '\r';
    }
    line.resize(static_cast<std::size_t>(kept - text));
}

// Takes buf[begin, begin + n), part or all of one line, into `line`: up to
// a NUL, which ends the text for the rest of the line (`cut`).
void take_line_bytes(dos_input &in, std::string &line, bool &cut, std::size_t n)
{
    const char *start = in.buf.data() + in.begin;
    if (!cut && in.next_nul < in.begin + n) {
        append_without_crs(line, start, in.next_nul - in.begin);
        cut = true;
    } else if (!cut) {
        append_without_crs(line, start, n);
    }
    in.begin += n;
    if (in.next_nul < in.begin)
        in.next_nul = find_nul(in, in.begin);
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

} // namespace

void dos_open_fd(dos_input &in, int fd)
{
    in.fd = fd;
}

void dos_open_memory(dos_input &in, std::string_view bytes)
{
    in.fd = -1;
    in.source = bytes;
}

void dos_open_fd(dos_output &out, int fd)
{
    out.fd = fd;
    out.unbuffered = isatty(fd) == 1;
}

void dos_open_memory(dos_output &out, std::string &sink)
{
    out.fd = -1;
    out.sink = &sink;
}

read_result dos_read_line(dos_input &in, std::string &line)
{
    line.clear();
    bool cut = false;
    while (in.begin < in.end || refill(in)) {
        const char *start = in.buf.data() + in.begin;
        std::size_t avail = in.end - in.begin;
        const void *lf = std::memchr(start, '\n', avail);
        std::size_t n = lf ? static_cast<std::size_t>(static_cast<const char *>(lf) - start) + 1 : avail;
        take_line_bytes(in, line, cut, n);
        if (lf)
            return read_result::line;
    }
    if (in.failed)
        return read_result::read_error;
    return line.empty() && !cut ? read_result::end_of_input : read_result::line;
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
    dos_write(out, format.before);
    if (format.has_arg)
        dos_write(out, arg);
    dos_write(out, format.after);
    if (out.unbuffered)
        dos_flush(out);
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
