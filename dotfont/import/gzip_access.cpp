// SPDX-License-Identifier: MIT
// gzip data inflated whole, or indexed and read at any offset.
#include "import/gzip_access.h"

#include "text/translation.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t inflate_chunk = 64 * 1024;
constexpr std::size_t read_chunk = 16 * 1024;
constexpr int gzip_window_bits = 15 + 16; // zlib's way to ask for the gzip wrapper
constexpr int raw_window_bits = -15;      // the deflate blocks alone, read from an access point
// A point at the first block boundary past each this much inflated: a
// read inflates about this far before its offset, further where one block
// holds more (long runs of repeated bytes); each point keeps a window of
// 32 KiB.
constexpr std::size_t point_spacing = 256 * 1024;

// Where one pass puts what it inflates: every byte, or access points.
struct inflate_pass {
    std::string *bytes;
    indexed_gzip *index;
};

Bytef *zlib_bytes(const char *bytes)
{
    return reinterpret_cast<Bytef *>(const_cast<char *>(bytes));
}

// The size the gzip trailer gives, modulo 2^32: a hint, held to the limit
// by the caller, since the trailer is the file's word only.
std::size_t trailer_size(const std::string &compressed)
{
    std::size_t size = 0;
    for (std::size_t i = 0; i < 4 && compressed.size() >= 4; i++)
        size = size << 8 | static_cast<unsigned char>(compressed[compressed.size() - 1 - i]);
    return size;
}

// Where inflate stopped with Z_BLOCK: between two blocks, one still to come.
bool between_blocks(const z_stream &stream)
{
    return (stream.data_type & 128) != 0 && (stream.data_type & 64) == 0;
}

void add_access_point(indexed_gzip &index, z_stream &stream, std::size_t inflated_at)
{
    gzip_access_point point{inflated_at, index.compressed.size() - stream.avail_in, stream.data_type & 7, {}};
    uInt length = 0;
    inflateGetDictionary(&stream, nullptr, &length);
    point.window.resize(length);
    inflateGetDictionary(&stream, zlib_bytes(point.window.data()), &length);
    index.points.push_back(std::move(point));
}

void note_block_start(indexed_gzip &index, z_stream &stream, std::size_t inflated_at)
{
    if (between_blocks(stream) &&
        (index.points.empty() || inflated_at - index.points.back().inflated_at >= point_spacing))
        add_access_point(index, stream, inflated_at);
}

bool inflate_member(const std::string &compressed, std::size_t limit, inflate_pass pass, std::string &error)
{
    z_stream stream{};
    if (inflateInit2(&stream, gzip_window_bits) != Z_OK) {
        error = _("zlib cannot start");
        return false;
    }
    stream.next_in = zlib_bytes(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    std::size_t inflated = 0;
    std::string chunk(inflate_chunk, '\0');
    while (status == Z_OK) {
        stream.next_out = zlib_bytes(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, pass.index ? Z_BLOCK : Z_NO_FLUSH);
        std::size_t produced = chunk.size() - stream.avail_out;
        if (inflated + produced > limit) {
            status = Z_MEM_ERROR;
            break;
        }
        inflated += produced;
        if (pass.bytes)
            pass.bytes->append(chunk, 0, produced);
        if (pass.index && status == Z_OK)
            note_block_start(*pass.index, stream, inflated);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            status = Z_DATA_ERROR; // the data ends before the gzip stream does
    }
    const char *reason = stream.msg;
    inflateEnd(&stream);
    if (pass.index)
        pass.index->inflated_size = inflated;
    if (status == Z_STREAM_END)
        return true;
    if (status == Z_MEM_ERROR)
        error = format_text(_("its gzip data inflates to more than %s MiB"), {std::to_string(limit >> 20)});
    else
        error = reason ? format_text(_("broken gzip data: %s"), {reason}) : std::string(_("broken gzip data"));
    return false;
}

// The stream set to inflate from `point`, the buffer empty there.
bool restart_at(gzip_reader &reader, const gzip_access_point &point)
{
    const std::string &compressed = reader.gzip->compressed;
    reader.buffer_at = point.inflated_at;
    reader.buffered = 0;
    if (inflateReset2(&reader.stream, raw_window_bits) != Z_OK)
        return false;
    if (point.bits > 0 &&
        inflatePrime(&reader.stream, point.bits,
                     static_cast<unsigned char>(compressed[point.compressed_at - 1]) >> (8 - point.bits)) != Z_OK)
        return false;
    if (!point.window.empty() &&
        inflateSetDictionary(&reader.stream, zlib_bytes(point.window.data()), static_cast<uInt>(point.window.size())) !=
            Z_OK)
        return false;
    reader.stream.next_in = zlib_bytes(compressed.data() + point.compressed_at);
    reader.stream.avail_in = static_cast<uInt>(compressed.size() - point.compressed_at);
    return true;
}

// The buffer holding the next bytes the stream inflates.
bool inflate_next(gzip_reader &reader)
{
    reader.buffer_at += reader.buffered;
    reader.stream.next_out = zlib_bytes(reader.buffer.data());
    reader.stream.avail_out = static_cast<uInt>(reader.buffer.size());
    int status = inflate(&reader.stream, Z_NO_FLUSH);
    reader.buffered = reader.buffer.size() - reader.stream.avail_out;
    return (status == Z_OK || status == Z_STREAM_END) && reader.buffered > 0;
}

// The last access point at or before `offset`.
const gzip_access_point &point_before(const indexed_gzip &gzip, std::size_t offset)
{
    auto is_before = [](std::size_t at, const gzip_access_point &point) { return at < point.inflated_at; };
    auto after = std::upper_bound(gzip.points.begin(), gzip.points.end(), offset, is_before);
    return *(after - 1);
}

// The buffer holding `offset`: inflated on from where the stream is, or
// from the nearest access point when the offset lies behind the stream or
// a point lies between them.
bool inflate_to(gzip_reader &reader, std::size_t offset)
{
    const gzip_access_point &point = point_before(*reader.gzip, offset);
    std::size_t next = reader.buffer_at + reader.buffered;
    if ((offset < next || point.inflated_at > next) && !restart_at(reader, point))
        return false;
    do
        if (!inflate_next(reader))
            return false;
    while (reader.buffer_at + reader.buffered <= offset);
    return true;
}

} // namespace

bool inflate_gzip(const std::string &compressed, std::size_t limit, std::string &bytes, std::string &error)
{
    bytes.clear();
    bytes.reserve(std::min(trailer_size(compressed), limit));
    return inflate_member(compressed, limit, {&bytes, nullptr}, error);
}

std::string inflated_head(const std::string &compressed, std::size_t count)
{
    std::string head(count, '\0');
    z_stream stream{};
    if (inflateInit2(&stream, gzip_window_bits) != Z_OK)
        return {};
    stream.next_in = zlib_bytes(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = zlib_bytes(head.data());
    stream.avail_out = static_cast<uInt>(count);
    while (stream.avail_out > 0 && inflate(&stream, Z_NO_FLUSH) == Z_OK) {
    }
    head.resize(count - stream.avail_out);
    inflateEnd(&stream);
    return head;
}

bool index_gzip(indexed_gzip &gzip, std::size_t limit, std::string &error)
{
    gzip.points.clear();
    return inflate_member(gzip.compressed, limit, {nullptr, &gzip}, error);
}

bool open_gzip_reader(gzip_reader &reader, const indexed_gzip &gzip)
{
    reader.gzip = &gzip;
    reader.buffer.resize(read_chunk);
    reader.ready = inflateInit2(&reader.stream, raw_window_bits) == Z_OK;
    if (reader.ready && (gzip.points.empty() || !restart_at(reader, gzip.points.front())))
        close_gzip_reader(reader);
    return reader.ready;
}

void close_gzip_reader(gzip_reader &reader)
{
    if (reader.ready)
        inflateEnd(&reader.stream);
    reader.ready = false;
}

std::size_t read_gzip_at(gzip_reader &reader, std::size_t offset, unsigned char *out, std::size_t count)
{
    std::size_t done = 0;
    for (; reader.ready && done < count && offset < reader.gzip->inflated_size - done;) {
        std::size_t at = offset + done;
        bool buffered = at >= reader.buffer_at && at < reader.buffer_at + reader.buffered;
        if (!buffered && !inflate_to(reader, at))
            break;
        std::size_t from = at - reader.buffer_at;
        std::size_t length = std::min(count - done, reader.buffered - from);
        std::memcpy(out + done, reader.buffer.data() + from, length);
        done += length;
    }
    return done;
}
