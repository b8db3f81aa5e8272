// SPDX-License-Identifier: MIT
// The one way dotfont writes a file, for every subcommand that writes: the
// file appears whole or not at all (its bytes go to a temporary file beside
// it, which replaces it once they are all written), never over a file that
// the run reads, never over a read-only file, through a symbolic link to
// its target, and keeping the replaced file's permissions, and its owner
// and group as far as the user may give them, as dotasm keeps them by
// writing ANK8H.FNT in place. A device or a pipe is written in place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class output_kind {
    font_source, // Shift-JIS text: shown in the locale's character set on a terminal
    text,        // ASCII or UTF-8 text: written as it is everywhere
    binary,      // refused on a terminal, which it would garble
};

struct output_file {
    std::string path; // "-" for standard output
    output_kind kind = output_kind::binary;
    std::vector<std::string> inputs; // the files that the run reads, "-" for standard input
};

// Writes `bytes` to the output. False, with the reason in `error`, when it
// cannot or may not; then nothing is left behind and an existing file is
// unchanged.
bool write_whole_file(const output_file &output, std::string_view bytes, std::string &error);
