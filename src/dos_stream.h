// DOS text streams: buffered byte streams over a file descriptor or memory.
//
// Reading removes every CR, ends a line's text at a NUL and ends the input
// at the first Ctrl-Z; writing turns every LF into CR LF and passes every
// other byte, Ctrl-Z included. These are the only two places where DOS line
// ends are handled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

struct utf8_console;

inline constexpr std::size_t dos_buffer_size = 128 * 1024;

enum class read_result { line, end_of_input, read_error };

inline constexpr std::uint64_t dos_keep_none = UINT64_MAX;

struct dos_input {
    int fd = -1;               // -1: the bytes come from `source`
    std::string_view source;   // what is left of an in-memory input
    bool at_end = false;       // end of file or Ctrl-Z reached: nothing more to read
    bool failed = false;       // a read failed
    std::vector<char> buf;     // grows only when the kept and unread lines fill it
    std::size_t begin = 0;     // buf[begin, end) holds bytes not read yet
    std::size_t end = 0;
    std::size_t next_nul = 0;  // the first NUL in buf[begin, end), or end
    std::uint64_t base = 0;    // where buf[0] stands in the input
    std::uint64_t keep = dos_keep_none; // lines from here on stay in the buffer
};

// A line as read: its text, without CRs and up to a NUL, and whether an LF
// ended it. The text never holds an LF.
struct dos_line {
    std::string_view text;
    bool has_lf = false;
};

// Where a line stands in the input, so that it can be looked at again after
// later reads while it is kept.
struct dos_line_ref {
    std::uint64_t at = 0;
    std::size_t size = 0;
    bool has_lf = false;
};

struct dos_output {
    int fd = -1;               // -1: the bytes are appended to `*sink`
    std::string *sink = nullptr;
    utf8_console *utf8 = nullptr; // a UTF-8 terminal: converted on the way out
    bool unbuffered = false;   // a terminal: every print goes out at once
    bool failed = false;       // a write failed; later writes are dropped
    std::size_t used = 0;      // buf[0, used) waits to be written
    std::array<char, dos_buffer_size> buf;
};

void dos_open_fd(dos_input &in, int fd);
void dos_open_memory(dos_input &in, std::string_view bytes);
void dos_open_fd(dos_output &out, int fd);
void dos_open_memory(dos_output &out, std::string &sink);

// Sets `line` to the next line: its bytes up to its LF, or up to the end of
// the input, without CRs. A NUL ends the line's text as it ends a C string:
// the rest of the line is read but not kept, LF included. Lines have no
// length limit. The text is valid until the next call, or while it is kept
// (dos_keep_from). A read error is reported even when part of a line came
// before it.
read_result dos_read_line(dos_input &in, dos_line &line);

dos_line_ref dos_ref(const dos_input &in, dos_line line);
dos_line dos_line_at(const dos_input &in, dos_line_ref ref);
// From `first` on, every line read stays where it is, so that its ref can
// be looked at, until the next call; dos_keep_none keeps nothing.
void dos_keep_from(dos_input &in, std::uint64_t first);

// A console text with at most one "%s", split at compile time where the
// argument goes.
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
void dos_close(dos_input &in);

// Writing. Every LF becomes CR LF here and nowhere else. The per-line path
// is inline: what fits in the buffer is copied straight into it, and the
// rest takes dos_write_slow.
void dos_write_slow(dos_output &out, std::string_view bytes);

namespace dos_detail {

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

// Copies a line as dos_read_line gave it, and CR LF when an LF ended it.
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

// Writes bytes. Short texts, mostly constants that the compiler folds,
// are translated straight into the buffer.
inline void dos_write(dos_output &out, std::string_view bytes)
{
    using namespace dos_detail;
    if (bytes.size() > short_text || room(out) < 2 * short_text)
        return dos_write_slow(out, bytes);
    out.used = static_cast<std::size_t>(put_text(out.buf.data() + out.used, bytes) - out.buf.data());
}

// Writes `format` with `arg` for its "%s"; a terminal gets it at once.
void dos_print(dos_output &out, const dos_format &format, std::string_view arg = {});

// The same with a line as dos_read_line gave it for the argument.
void dos_print_line_slow(dos_output &out, const dos_format &format, dos_line line);
inline void dos_print_line(dos_output &out, const dos_format &format, dos_line line)
{
    using namespace dos_detail;
    if (format.has_lf || room(out) < format.before.size() + line.text.size() + 2 + format.after.size())
        return dos_print_line_slow(out, format, line);
    char *p = out.buf.data() + out.used;
    p = put_plain(p, format.before);
    p = put_line(p, line);
    p = put_plain(p, format.after);
    out.used = static_cast<std::size_t>(p - out.buf.data());
    if (out.unbuffered)
        dos_flush(out);
}
