// SPDX-License-Identifier: MIT
// A fresh directory under the system's temporary directory, the current one
// while it exists, for the Windows tests. Process ids are reused soon.
#pragma once

#include <filesystem>
#include <string>
#include <windows.h>

struct windows_scratch_dir {
    std::filesystem::path root, previous;
    windows_scratch_dir()
    {
        static int count = 0;
        do
            root = std::filesystem::temp_directory_path() /
                   ("dotasm-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(count++));
        while (!std::filesystem::create_directory(root)); // one left by an earlier process is not reused
        previous = std::filesystem::current_path();
        std::filesystem::current_path(root);
    }
    ~windows_scratch_dir()
    {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    windows_scratch_dir(const windows_scratch_dir &) = delete;
    windows_scratch_dir &operator=(const windows_scratch_dir &) = delete;
};
