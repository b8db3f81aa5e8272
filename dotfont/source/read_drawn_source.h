// SPDX-License-Identifier: MIT
// The one reading of a drawn font source, for every subcommand that reads
// one: the lines as dotasm reads them, grouped by dotasm's rules, each
// glyph, dropped group and line handed to a reader that does with it what
// its subcommand needs. A reader is a plain struct with any of these
// members, each called only when the struct has it:
//
//   void dropped(const dropped_glyph &)  lines that dotasm drops without a glyph
//   void glyph(const font_glyph &)       a glyph that dotasm writes
//   void line(const font_source &, const source_line &)
//                                        every line, after the two above for it
//   bool stopped()                       asked after each line: true ends the reading
//   void end(const font_source &, const source_line &last)
//                                        at the end of the input, after its dropped group
//
// Nothing is kept but the glyph being gathered: memory does not grow with
// the file.
#pragma once

#include "platform.h"
#include "source/font_source.h"
#include "source/source_file.h"

#include <cerrno>
#include <string>
#include <string_view>

enum class reading_end { read, stopped, failed };

namespace reading_detail {

template <typename Reader>
void hand_over_group(const font_source &source, Reader &reader)
{
    if constexpr (requires { reader.dropped(source.dropped); })
        if (source.group_dropped)
            reader.dropped(source.dropped);
}

} // namespace reading_detail

// Reads the source opened with source_open to its end, or until the
// reader stops; `failed` on a read error, with the reason in errno, and
// then `end` is not called.
template <typename Reader>
reading_end read_drawn_source(font_source &source, Reader &reader)
{
    source_line line;
    read_result got;
    while ((got = read_source_line(source, line)) == read_result::line) {
        reading_detail::hand_over_group(source, reader);
        if constexpr (requires { reader.glyph(source.glyph); })
            if (source.glyph_completed)
                reader.glyph(source.glyph);
        if constexpr (requires { reader.line(source, line); })
            reader.line(source, line);
        if constexpr (requires { reader.stopped(); })
            if (reader.stopped())
                return reading_end::stopped;
    }
    if (got == read_result::read_error)
        return reading_end::failed;
    reading_detail::hand_over_group(source, reader);
    if constexpr (requires { reader.end(source, line); })
        reader.end(source, line);
    return reading_end::read;
}

// The same from the bytes of a font source in memory, which reads whole.
template <typename Reader>
void read_drawn_bytes(std::string_view bytes, Reader &reader, std::size_t buffer_size = dos_input_buffer_size)
{
    font_source source;
    source_open(source, memory_source(bytes), buffer_size);
    read_drawn_source(source, reader);
}

// The same from the file at `path` ("-" for standard input); `failed`,
// with the reason in `error` (as strerror gives it), when it cannot be
// opened or read.
template <typename Reader>
reading_end read_drawn_file(const std::string &path, Reader &reader, std::string &error)
{
    int fd = open_source_file(path, error);
    if (fd < 0)
        return reading_end::failed;
    font_source source;
    source_open(source, descriptor_source(fd));
    reading_end end = read_drawn_source(source, reader);
    int read_errno = errno;
    close_source_file(source.in, fd);
    if (end == reading_end::failed)
        error = platform_error_text(read_errno);
    return end;
}
