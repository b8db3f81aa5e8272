// SPDX-License-Identifier: MIT
// The file that dotfont import reads, whole, in memory: fonts are small,
// and every reader wants random access. A gzip file (.psf.gz, .pcf.gz) is
// inflated first, so that the readers see the font itself.
#pragma once

#include <cstddef>
#include <string>

// More than any bitmap font of 8x8 dots needs, and a bound on what a
// hostile file makes the program allocate, inflated or not.
inline constexpr std::size_t import_size_limit = 64u << 20;

enum class source_status {
    read,
    unreadable, // cannot be opened or read: the reason as strerror gives it
    refused,    // larger than the limit, or broken gzip data
};

// The bytes of the file at `path` ("-" for standard input), the reason in
// `error` when there are none.
source_status read_import_source(const std::string &path, std::string &bytes, std::string &error);

// Inflates gzip data up to `limit` bytes; false, with the reason, for data
// that is broken or would grow past the limit.
bool inflate_gzip(const std::string &compressed, std::size_t limit, std::string &bytes, std::string &error);
