// SPDX-License-Identifier: MIT
// gzip data inflated whole, or read at any offset of what it inflates to
// without being held inflated: one pass over the whole member checks it
// as the whole inflation does and keeps access points, places between
// deflate blocks each with the window that inflating from there needs, so
// that a read inflates from the nearest point before its offset (zlib's
// way of random access: inflatePrime, inflateSetDictionary).
#pragma once

#include <cstddef>
#include <string>
#include <vector>
#include <zlib.h>

// Inflates gzip data up to `limit` bytes; false, with the reason, for data
// that is broken or would grow past the limit.
bool inflate_gzip(const std::string &compressed, std::size_t limit, std::string &bytes, std::string &error);

// Up to `count` of the first bytes that gzip data inflates to: fewer where
// it is shorter, or broken, which a whole pass then reports.
std::string inflated_head(const std::string &compressed, std::size_t count);

struct gzip_access_point {
    std::size_t inflated_at;
    std::size_t compressed_at; // the first whole byte of the blocks from here
    int bits;                  // of the byte before it, those still to be read
    std::string window;        // what was inflated before, as far back as deflate reaches
};

// gzip data, the size of its first member inflated, and its access points,
// the first at the start.
struct indexed_gzip {
    std::string compressed;
    std::size_t inflated_size = 0;
    std::vector<gzip_access_point> points;
};

// The access points of `gzip.compressed`, from one pass that refuses what
// inflate_gzip refuses, with the same reasons.
bool index_gzip(indexed_gzip &gzip, std::size_t limit, std::string &error);

// A place in indexed gzip data, with the bytes last inflated there.
struct gzip_reader {
    const indexed_gzip *gzip = nullptr;
    z_stream stream{};
    bool ready = false;
    std::size_t buffer_at = 0; // the inflated offset of buffer's first byte
    std::size_t buffered = 0;
    std::string buffer;
};

// A reader at the start of `gzip`, which must outlive it; false where zlib
// cannot start. close_gzip_reader ends it either way.
bool open_gzip_reader(gzip_reader &reader, const indexed_gzip &gzip);
void close_gzip_reader(gzip_reader &reader);

// Up to `count` inflated bytes from `offset` into `out`: fewer past the end.
std::size_t read_gzip_at(gzip_reader &reader, std::size_t offset, unsigned char *out, std::size_t count);
