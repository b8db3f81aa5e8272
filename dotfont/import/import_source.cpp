// SPDX-License-Identifier: MIT
// Reading the import source, inflating it when it is gzip data, and
// handing it to a reader.
#include "import/import_source.h"

#include "import/font_readers.h"
#include "platform.h"
#include "source/source_file.h"
#include "text/translation.h"

#include <cerrno>

namespace {

bool is_gzip(const std::string &bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

source_status read_all(int fd, std::string &bytes, std::string &error)
{
    whole_read got = read_whole(fd, bytes, import_size_limit);
    if (got == whole_read::failed)
        error = platform_error_text(errno);
    else if (got == whole_read::too_large)
        error = format_text(_("larger than %s MiB, more than a font of 8x8 dots"),
                            {std::to_string(import_size_limit >> 20)});
    return got == whole_read::read ? source_status::read
           : got == whole_read::failed ? source_status::unreadable : source_status::refused;
}

// gzip data in `source.bytes` inflated, or, for a PCF, kept compressed
// with its access points and its magic number in `bytes` for the probes.
bool take_gzip(import_source &source, std::string &error)
{
    std::string compressed = std::move(source.bytes);
    std::string head = inflated_head(compressed, pcf_magic.size());
    if (head != pcf_magic)
        return inflate_gzip(compressed, import_size_limit, source.bytes, error);
    source.kept.compressed = std::move(compressed);
    source.bytes = std::move(head);
    return index_gzip(source.kept, import_size_limit, error);
}

// The whole inflated file in `source.bytes`, for a reader that wants it.
bool inflate_kept(import_source &source, std::string &error)
{
    if (source.kept.compressed.empty())
        return true;
    std::string compressed = std::move(source.kept.compressed);
    source.kept = {};
    return inflate_gzip(compressed, import_size_limit, source.bytes, error);
}

} // namespace

source_status read_import_source(const std::string &path, import_source &source, std::string &error)
{
    source = {};
    int fd = open_source_file(path, error);
    if (fd < 0)
        return source_status::unreadable;
    source_status status = read_all(fd, source.bytes, error);
    if (fd != 0)
        platform_close(fd);
    if (status != source_status::read || !is_gzip(source.bytes))
        return status;
    return take_gzip(source, error) ? source_status::read : source_status::refused;
}

bool read_source_as(font_format format, import_source &source, const byte_layout &raw_layout, bitmap_font &font,
                    std::string &error)
{
    if (format == font_format::freetype && !source.kept.compressed.empty())
        return read_freetype_gzip(source.kept, font, error);
    if (!inflate_kept(source, error))
        return false;
    return format == font_format::raw ? read_raw_laid_out(source.bytes, raw_layout, font, error)
                                      : read_font_as(format, source.bytes, font, error);
}
