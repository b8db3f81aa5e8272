// SPDX-License-Identifier: MIT
#include "gzip_bytes.h"

#include <zlib.h>

#include <gtest/gtest.h>

std::string gzip(std::string_view bytes)
{
    z_stream stream{};
    // 15 is the largest window, and adding 16 asks zlib for a gzip header and trailer instead of
    // its own.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char chunk[64 * 1024];
    int status = Z_OK;
    // With Z_FINISH, deflate returns Z_OK as long as it needs more output space, so each turn
    // hands it the emptied chunk again.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = deflate(&stream, Z_FINISH);
        out.append(chunk, sizeof chunk - stream.avail_out);
    }
    deflateEnd(&stream);
    EXPECT_EQ(status, Z_STREAM_END);
    return out;
}

std::string gunzip(const std::string &path)
{
    gzFile file = gzopen(path.c_str(), "rb");
    std::string bytes;
    char chunk[4096];
    // A file that does not open gives an empty string; a read error ends the loop with what was
    // read before it.
    for (int n; file && (n = gzread(file, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<std::size_t>(n));
    if (file)
        gzclose(file);
    return bytes;
}
