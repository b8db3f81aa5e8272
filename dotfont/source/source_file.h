// SPDX-License-Identifier: MIT
// The font source files that dotfont reads: a name, or "-" for standard
// input.
#pragma once

#include "dos_input.h"

#include <cstddef>
#include <string>

// Its descriptor, or -1 with the reason in `error` (as strerror gives it).
int open_source_file(const std::string &path, std::string &error);

// Closes what open_source_file opened; standard input stays open.
void close_source_file(dos_input &in, int fd);

enum class whole_read { read, failed, too_large };

// All the bytes from fd into `bytes`, up to `limit`: failed with the
// reason in errno, too_large as soon as more than `limit` came.
whole_read read_whole(int fd, std::string &bytes, std::size_t limit);
