// SPDX-License-Identifier: MIT
// Running the built dotfont and dotasm for the import tests, and reading
// ANK8H.FNT's bytes without the code under test.
#pragma once

#include "test_support.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct program_run {
    int status = -1;
    std::string output; // standard output
    std::string errors; // standard error
};

// Runs `binary` with `args` in dir.work().
program_run run_program(const scratch_dir &dir, const char *binary, const std::vector<std::string> &args);

program_run run_dotfont(const scratch_dir &dir, const std::vector<std::string> &args);

// Imports `source` with `options` to font.txt in a fresh directory, runs
// dotasm on it there, and returns the blocks of ANK8H.FNT; the import's run in
// `import`.
std::vector<ank8h_block> import_and_assemble(const std::string &source, const std::vector<std::string> &options,
                                           program_run &import);

// A row byte of a file that stores the leftmost dot in the most significant
// bit, as ANK8H.FNT stores it: in the least significant.
std::uint8_t lsb_first(unsigned msb_first);

// "0x41" as dotasm's header ":41".
std::string header_of(int code);
