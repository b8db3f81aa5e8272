// SPDX-License-Identifier: MIT
// The compiled catalogues (.mo files) that the Windows program carries
// inside itself, one a language, so that dotfont.exe stays one file.
// Made by text/embed_catalogues.cmake.
#pragma once

#include <span>
#include <string_view>

struct built_in_catalogue {
    std::string_view language; // "ja"
    std::string_view mo;       // the file's bytes
};

std::span<const built_in_catalogue> built_in_catalogues();
