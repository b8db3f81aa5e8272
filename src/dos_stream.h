// DOS text streams: buffered byte streams over a file descriptor or memory.
//
// Reading removes every CR and ends the input at the first Ctrl-Z; writing
// turns every LF into CR LF and passes every other byte, Ctrl-Z included.
// These are the only two places where DOS line ends are handled.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

struct utf8_console;

inline constexpr std::size_t dos_buffer_size = 128 * 1024;

enum class read_result { line, end_of_input, read_error };

struct dos_input {
    int fd = -1;               // -1: the bytes come from `source`
    std::string_view source;   // what is left of an in-memory input
    bool at_end = false;       // end of file or Ctrl-Z reached: nothing more to read
    bool failed = false;       // a read failed
    std::size_t begin = 0;     // buf[begin, end) holds bytes already freed of CRs
    std::size_t end = 0;
    std::array<char, dos_buffer_size> buf;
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

// Replaces `line` with the next line: its bytes up to and including the LF,
// or up to the end of the input. Lines have no length limit. A read error
// is reported even when part of a line came before it.
read_result dos_read_line(dos_input &in, std::string &line);

// A console text with at most one "%s", split at compile time where the
// argument goes.
struct dos_format {
    std::string_view before, after;
    bool has_arg;
    consteval dos_format(const char *text)
    {
        std::string_view all = text;
        std::size_t at = all.find("%s");
        has_arg = at != std::string_view::npos;
        before = all.substr(0, at);
        after = has_arg ? all.substr(at + 2) : std::string_view{};
    }
};

// The per-line path writes through these inline functions; what does not
// fit in the buffer takes the slow path in dos_stream.cpp.
void dos_put_slow(dos_output &out, const char *data, std::size_t n);
void dos_write_slow(dos_output &out, std::string_view bytes);

// Appends bytes as they are.
inline void dos_put(dos_output &out, const char *data, std::size_t n)
{
    if (n > out.buf.size() - out.used)
        return dos_put_slow(out, data, n);
    std::memcpy(out.buf.data() + out.used, data, n);
    out.used += n;
}

// Writes bytes with every LF as CR LF. Short texts, mostly constants that
// the compiler folds, are translated straight into the buffer.
inline void dos_write(dos_output &out, std::string_view bytes)
{
    constexpr std::size_t short_text = 16;
    if (bytes.size() > short_text || out.buf.size() - out.used < 2 * short_text)
        return dos_write_slow(out, bytes);
    char *p = out.buf.data() + out.used;
    for (char c : bytes) {
        if (c == '\n')
            *p++ = '\r';
        *p++ = c;
    }
    out.used = static_cast<std::size_t>(p - out.buf.data());
}

// Writes a line as dos_read_line gave it: an LF can only be its last byte.
inline void dos_write_line(dos_output &out, std::string_view line)
{
    bool has_lf = line.ends_with('\n');
    dos_put(out, line.data(), line.size() - has_lf);
    if (has_lf)
        dos_put(out, "\r\n", 2);
}

// Writes `format` with `arg` for its "%s"; a terminal gets it at once.
void dos_print(dos_output &out, const dos_format &format, std::string_view arg = {});
// The same with a line as dos_read_line gave it for the argument.
void dos_print_line(dos_output &out, const dos_format &format, std::string_view line);
// Both return false when any write of the stream has failed, now or before.
bool dos_flush(dos_output &out);
bool dos_close(dos_output &out);
void dos_close(dos_input &in);
