// SPDX-License-Identifier: MIT
// A program of the build started as Windows starts one, from a wide
// command line as typed, its standard output and error redirected into
// console.out and errors.out in the current directory.
#pragma once

#include <string>
#include <string_view>
#include <windows.h>

struct exe_run {
    DWORD status = MAXDWORD;
    std::string console, errors;
};

// A Unix path as Wine's drive Z: shows the Unix root.
std::wstring windows_path(std::string_view unix_path);

// Runs the program at `unix_path` in the current directory without a
// console, the rest of its command line `arguments`, quoted as the user
// would quote them (or not).
exe_run run_exe(std::string_view unix_path, std::wstring_view arguments);
