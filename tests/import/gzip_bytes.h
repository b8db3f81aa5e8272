// SPDX-License-Identifier: MIT
// gzip data made and read back by zlib alone, for the tests of gzip
// sources: no part of dotfont's own inflating.
#pragma once

#include <string>
#include <string_view>

// `bytes` as a gzip file, compressed at zlib's default level.
std::string gzip(std::string_view bytes);

// What the gzip file at `path` inflates to.
std::string gunzip(const std::string &path);
