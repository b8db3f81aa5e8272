// SPDX-License-Identifier: MIT
// The editor's page, its HTML, style sheet and script, built into the
// program from dotfont/edit/page by embed_page.cmake.
#pragma once

#include <span>
#include <string_view>

struct page_file {
    std::string_view name; // as the page asks for it: "index.html", "editor.js"
    std::string_view content_type;
    std::string_view bytes;
};

std::span<const page_file> page_files();
