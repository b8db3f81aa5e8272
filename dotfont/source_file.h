// SPDX-License-Identifier: MIT
// The font source files that dotfont reads: a name, or "-" for standard
// input.
#pragma once

#include "dos_input.h"

#include <string>

// Its descriptor, or -1 with the reason in `error` (as strerror gives it).
int open_source_file(const std::string &path, std::string &error);

// Closes what open_source_file opened; standard input stays open.
void close_source_file(dos_input &in, int fd);
