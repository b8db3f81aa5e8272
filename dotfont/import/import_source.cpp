// SPDX-License-Identifier: MIT
// Reading the import source whole, and inflating it when it is gzip data.
#include "import/import_source.h"

#include "platform.h"
#include "source/source_file.h"
#include "text/translation.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <zlib.h>

namespace {

constexpr std::size_t read_chunk = 64 * 1024;
constexpr int gzip_window_bits = 15 + 16; // zlib's way to ask for the gzip wrapper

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

// The size the gzip trailer gives, modulo 2^32: a hint, held to the limit
// by the caller, since the trailer is the file's word only.
std::size_t inflated_size(const std::string &compressed)
{
    std::size_t size = 0;
    for (std::size_t i = 0; i < 4 && compressed.size() >= 4; i++)
        size = size << 8 | static_cast<unsigned char>(compressed[compressed.size() - 1 - i]);
    return size;
}

} // namespace

bool inflate_gzip(const std::string &compressed, std::size_t limit, std::string &bytes, std::string &error)
{
    z_stream stream{};
    if (inflateInit2(&stream, gzip_window_bits) != Z_OK) {
        error = _("zlib cannot start");
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    bytes.clear();
    bytes.reserve(std::min(inflated_size(compressed), limit));
    std::string chunk(read_chunk, '\0');
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        std::size_t produced = chunk.size() - stream.avail_out;
        if (bytes.size() + produced > limit) {
            status = Z_MEM_ERROR;
            break;
        }
        bytes.append(chunk, 0, produced);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            status = Z_DATA_ERROR; // the data ends before the gzip stream does
    }
    const char *reason = stream.msg;
    inflateEnd(&stream);
    if (status == Z_STREAM_END)
        return true;
    if (status == Z_MEM_ERROR)
        error = format_text(_("its gzip data inflates to more than %s MiB"), {std::to_string(limit >> 20)});
    else
        error = reason ? format_text(_("broken gzip data: %s"), {reason}) : std::string(_("broken gzip data"));
    return false;
}

source_status read_import_source(const std::string &path, std::string &bytes, std::string &error)
{
    int fd = open_source_file(path, error);
    if (fd < 0)
        return source_status::unreadable;
    source_status status = read_all(fd, bytes, error);
    if (fd != 0)
        platform_close(fd);
    if (status != source_status::read || !is_gzip(bytes))
        return status;
    std::string compressed = std::move(bytes);
    return inflate_gzip(compressed, import_size_limit, bytes, error) ? source_status::read : source_status::refused;
}
