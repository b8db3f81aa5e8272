// SPDX-License-Identifier: MIT
// Sources and sinks: one switch on the kind in each operation.
#include "byte_io.h"

#include "console.h"
#include "platform.h"

#include <algorithm>
#include <cstring>

namespace {

// One write of a sink: how many bytes it took, or -1.
long write_some(byte_sink &sink, std::string_view bytes)
{
    switch (sink.kind) {
    case sink_kind::descriptor:
        return platform_write(sink.fd, bytes.data(), bytes.size());
    case sink_kind::memory:
        sink.memory->append(bytes);
        return static_cast<long>(bytes.size());
    case sink_kind::converted_console:
        // The converter reports only success or failure, so success counts as all bytes taken,
        // even if a trailing lead byte is held back; sink_write then ends after one pass.
        return converter_write(*sink.terminal, bytes) ? static_cast<long>(bytes.size()) : -1;
    }
    return -1;
}

} // namespace

byte_source descriptor_source(int fd)
{
    return {source_kind::descriptor, fd, {}};
}

byte_source memory_source(std::string_view bytes)
{
    return {source_kind::memory, -1, bytes};
}

byte_sink descriptor_sink(int fd)
{
    return {sink_kind::descriptor, fd, nullptr, nullptr};
}

byte_sink memory_sink(std::string &bytes)
{
    // Only the string's address is kept, so the string must outlive the sink.
    return {sink_kind::memory, -1, &bytes, nullptr};
}

long source_read(byte_source &source, char *to, std::size_t room)
{
    switch (source.kind) {
    case source_kind::descriptor:
        return platform_read(source.fd, to, room);
    case source_kind::memory: {
        std::size_t n = std::min(source.memory.size(), room);
        std::memcpy(to, source.memory.data(), n);
        // The shrinking view is the read position: ten bytes read with room for four give 4, 4, 2
        // and then 0, the end.
        source.memory.remove_prefix(n);
        return static_cast<long>(n);
    }
    }
    return -1;
}

bool sink_write(byte_sink &sink, std::string_view bytes)
{
    while (!bytes.empty()) {
        long n = write_some(sink, bytes);
        // A count of 0 fails too, since a sink that takes nothing could keep this loop running
        // forever.
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool sink_write_verbatim(byte_sink &sink, std::string_view bytes)
{
    if (sink.kind == sink_kind::converted_console)
        return converter_write_verbatim(*sink.terminal, bytes);
    return sink_write(sink, bytes);
}

bool sink_finish(byte_sink &sink)
{
    // Only a converter can hold back half a character; the other kinds succeed at once.
    return sink.kind != sink_kind::converted_console || converter_finish(*sink.terminal);
}

bool sink_close(byte_sink &sink)
{
    switch (sink.kind) {
    case sink_kind::descriptor:
        return platform_close(sink.fd);
    case sink_kind::converted_console:
        // This drops a held lead byte unwritten, so sink_finish has to come first. The descriptor
        // to close is in terminal->out.
        converter_close(*sink.terminal);
        return sink_close(sink.terminal->out);
    case sink_kind::memory:
        return true;
    }
    return false;
}

void source_close(byte_source &source)
{
    if (source.kind == source_kind::descriptor)
        platform_close(source.fd);
    // A later read then cannot reach another file that was given the same number.
    source.fd = -1;
}
