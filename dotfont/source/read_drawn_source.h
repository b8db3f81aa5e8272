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
//   bool takes_whole(const font_source &, shaped_slots)
//                                        whether the reader takes the glyph of the usual
//                                        shape ahead whole, with no event of each line
//   void whole_glyph(const font_source &) such a glyph, taken (after `glyph`)
//   void end(const font_source &, const source_line &last)
//                                        at the end of the input, after its dropped group
//
// A glyph of the usual shape (glyph_shape.h) is taken whole, as dotasm
// takes it, for a reader that needs no event of each line, or one whose
// takes_whole says it takes that glyph whole. Nothing is
// kept but the glyph being gathered: memory does not grow with the file.
#pragma once

#include "platform.h"
#include "source/font_source.h"
#include "source/source_file.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

enum class reading_end { read, stopped, failed };

namespace reading_detail {

// The glyph of the usual shape ahead, when the reader takes it whole;
// nullptr for none.
template <typename Reader>
const char *whole_glyph_ahead(const font_source &source, Reader &reader)
{
    constexpr bool has_lines = requires { reader.line(source, std::declval<const source_line &>()); };
    constexpr bool chooses = requires { reader.takes_whole(source, shaped_slots{}); };
    if constexpr (has_lines && !chooses) {
        return nullptr;
    } else {
        const char *glyph = shaped_glyph_ahead(source);
        if constexpr (chooses)
            if (glyph != nullptr && !reader.takes_whole(source, shaped_slots{glyph}))
                return nullptr;
        return glyph;
    }
}

template <typename Reader>
void hand_over_glyph(const font_source &source, Reader &reader)
{
    if constexpr (requires { reader.glyph(source.glyph); })
        if (source.glyph_completed)
            reader.glyph(source.glyph);
}

template <typename Reader>
bool reader_stopped(Reader &reader)
{
    if constexpr (requires { reader.stopped(); })
        return reader.stopped();
    else
        return false;
}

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
    using namespace reading_detail;
    source_line line;
    read_result got = read_result::line;
    for (;;) {
        if (const char *glyph = whole_glyph_ahead(source, reader)) {
            take_shaped_glyph(source, glyph, line);
            hand_over_glyph(source, reader);
            if constexpr (requires { reader.whole_glyph(source); })
                reader.whole_glyph(source);
        } else {
            if ((got = read_source_line(source, line)) != read_result::line)
                break;
            hand_over_group(source, reader);
            hand_over_glyph(source, reader);
            if constexpr (requires { reader.line(source, line); })
                reader.line(source, line);
        }
        if (reader_stopped(reader))
            return reading_end::stopped;
    }
    if (got == read_result::read_error)
        return reading_end::failed;
    hand_over_group(source, reader);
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
