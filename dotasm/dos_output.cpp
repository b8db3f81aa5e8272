// SPDX-License-Identifier: MIT
// Writing DOS text into a buffer that goes to a sink whenever it fills.
#include "dos_output.h"

#include <algorithm>

namespace {

// Appends bytes as they are, writing the buffer out whenever it fills.
void put(dos_output &out, const char *data, std::size_t n)
{
    while (n > 0 && !out.failed) {
        std::size_t take = std::min(dos_output_buffer_size - out.used, n);
        std::memcpy(out.buf.data() + out.used, data, take);
        out.used += take;
        data += take;
        n -= take;
        if (out.used == dos_output_buffer_size)
            dos_flush(out);
    }
}

void flush_if_unbuffered(dos_output &out)
{
    if (out.unbuffered)
        dos_flush(out);
}

// Writes `format` with `arg` for its "%s"; a file name goes past the
// terminal converter, so the buffer is flushed on either side of it.
void print_with_arg(dos_output &out, const dos_format &format, std::string_view arg, bool arg_is_name)
{
    if (out.discards)
        return;
    dos_write(out, format.before);
    if (arg_is_name)
        dos_flush(out);
    out.verbatim = arg_is_name;
    if (format.has_arg)
        dos_write(out, arg);
    if (arg_is_name)
        dos_flush(out);
    out.verbatim = false;
    dos_write(out, format.after);
    flush_if_unbuffered(out);
}

} // namespace

void dos_open(dos_output &out, byte_sink sink, bool unbuffered)
{
    zeroed_buffer buf = std::move(out.buf); // reused: it is large
    out = dos_output{};
    out.sink = sink;
    out.unbuffered = unbuffered;
    out.buf = std::move(buf);
    zeroed_resize(out.buf, dos_output_buffer_size + dos_output_spill);
}

void dos_detail::write_slow(dos_output &out, std::string_view bytes)
{
    for (std::size_t lf; (lf = bytes.find('\n')) != std::string_view::npos;) {
        put(out, bytes.data(), lf);
        put(out, "\r\n", 2);
        bytes.remove_prefix(lf + 1);
    }
    put(out, bytes.data(), bytes.size());
}

void dos_detail::print_line_slow(dos_output &out, const dos_format &format, dos_line line)
{
    dos_print_begin(out, format, line.text);
    dos_print_end(out, format, line.has_lf);
}

void dos_print(dos_output &out, const dos_format &format, std::string_view arg)
{
    print_with_arg(out, format, arg, false);
}

void dos_print_name(dos_output &out, const dos_format &format, std::string_view name)
{
    print_with_arg(out, format, name, true);
}

void dos_print_begin(dos_output &out, const dos_format &format, std::string_view first_piece)
{
    if (out.discards)
        return;
    dos_write(out, format.before);
    dos_print_more(out, first_piece);
}

void dos_print_more(dos_output &out, std::string_view piece)
{
    if (out.discards)
        return;
    put(out, piece.data(), piece.size());
}

void dos_print_end(dos_output &out, const dos_format &format, bool has_lf)
{
    if (out.discards)
        return;
    if (has_lf)
        dos_write(out, "\n");
    dos_write(out, format.after);
    flush_if_unbuffered(out);
}

bool dos_flush(dos_output &out)
{
    if (!out.failed && out.used > 0) {
        std::string_view bytes{out.buf.data(), out.used};
        out.failed = !(out.verbatim ? sink_write_verbatim(out.sink, bytes) : sink_write(out.sink, bytes));
    }
    out.used = 0;
    return !out.failed;
}

// Closing fails when a write failed, when the terminal converter cannot
// write an unfinished character, or when the file reports data lost.
bool dos_close(dos_output &out)
{
    bool ok = dos_flush(out) && sink_finish(out.sink);
    return sink_close(out.sink) && ok;
}
