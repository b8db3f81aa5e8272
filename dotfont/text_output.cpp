// SPDX-License-Identifier: MIT
// Text output through the console layer.
#include "text_output.h"

#include "platform.h"

namespace {

// Gathers Shift-JIS text in `pending` and hands it to the sink once 64 KiB have collected, or
// after every write on a terminal. A failed write only sets `failed`, which text_close reports
// after the last flush.
constexpr std::size_t flush_at = 64 * 1024;

void flush_pending(text_output &out)
{
    if (!out.pending.empty() && !sink_write(out.sink, out.pending))
        out.failed = true;
    // Cleared even after a failed write, so the same bytes are not sent again.
    out.pending.clear();
}

void after_write(text_output &out)
{
    if (out.is_terminal || out.pending.size() >= flush_at)
        flush_pending(out);
}

} // namespace

void text_open(text_output &out, int fd)
{
    out.is_terminal = platform_is_terminal(fd);
    out.sink = console_sink(out.terminal, fd);
}

void text_write(text_output &out, std::string_view cp932)
{
    out.pending += cp932;
    after_write(out);
}

void text_write_name(text_output &out, std::string_view name)
{
    if (out.sink.kind != sink_kind::utf8_terminal) { // nothing is converted
        text_write(out, name);
        return;
    }
    // The name bypasses `pending`, so text already waiting there must go out first.
    flush_pending(out);
    if (!sink_write_verbatim(out.sink, name))
        out.failed = true;
}

bool text_close(text_output &out)
{
    flush_pending(out);
    if (!sink_finish(out.sink))
        out.failed = true;
    if (out.sink.terminal)
        utf8_close(*out.sink.terminal);
    return !out.failed;
}
