// SPDX-License-Identifier: MIT
// Text output through the console layer.
#include "output/text_output.h"

#include "platform.h"
#include "output/visible_text.h"
#include "text/utf8.h"

#include <algorithm>

namespace {

constexpr std::size_t buffer_size = 64 * 1024;

void flush_buffer(text_output &out)
{
    if (out.used > 0 && !sink_write(out.sink, {out.buffer.data(), out.used}))
        out.failed = true;
    out.used = 0;
}

} // namespace

void text_open(text_output &out, int fd)
{
    out.is_terminal = platform_is_terminal(fd);
    // Nobody reads the null device: text there is not worth converting.
    out.sink = platform_is_null_device(fd) ? descriptor_sink(fd) : locale_sink(out.terminal, fd);
    out.buffer.resize(buffer_size);
}

void text_put_beyond_room(text_output &out, std::string_view cp932)
{
    flush_buffer(out);
    if (cp932.size() <= out.buffer.size())
        text_put(out, cp932);
    else if (!sink_write(out.sink, cp932))
        out.failed = true;
}

void text_put_pieces_beyond_room(text_output &out, std::initializer_list<std::string_view> pieces)
{
    flush_buffer(out);
    for (std::string_view piece : pieces)
        text_put(out, piece);
}

void text_write(text_output &out, std::string_view cp932)
{
    text_put(out, cp932);
    if (out.is_terminal)
        flush_buffer(out);
}

void text_write_name(text_output &out, std::string_view name)
{
    text_write_shown(out, text_shown_name(out, name));
}

shown_name text_shown_name(const text_output &out, std::string_view name)
{
    shown_name shown;
    append_visible(shown.text, name); // a name may hold an escape sequence as a font can
    // ASCII is the same in Shift-JIS and in the locale's character set, so
    // that such a name may wait in the buffer with the text around it.
    shown.verbatim = out.sink.kind == sink_kind::converted_console && !is_ascii(shown.text);
    return shown;
}

void text_write_shown(text_output &out, const shown_name &name)
{
    if (!name.verbatim) {
        text_write(out, name.text);
        return;
    }
    flush_buffer(out);
    if (!sink_write_verbatim(out.sink, name.text))
        out.failed = true;
}

void text_flush(text_output &out)
{
    flush_buffer(out);
}

bool text_on_unicode_terminal(const text_output &out)
{
    return out.is_terminal && out.sink.kind == sink_kind::converted_console && out.sink.terminal->unicode;
}

bool text_close(text_output &out)
{
    flush_buffer(out);
    if (!sink_finish(out.sink))
        out.failed = true;
    if (out.sink.terminal)
        converter_close(*out.sink.terminal);
    return !out.failed;
}
