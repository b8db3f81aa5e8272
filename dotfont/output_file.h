// SPDX-License-Identifier: MIT
// A file that dotfont writes appears whole or not at all: its bytes go to a
// temporary file beside it, which replaces it once they are all written.
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` to `path`, or to standard output when path is "-". False,
// with the reason in `error` (as strerror gives it), when it cannot; then
// nothing is left behind and an existing file at `path` is unchanged.
bool write_whole_file(const std::string &path, std::string_view bytes, std::string &error);
