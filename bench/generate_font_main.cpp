// SPDX-License-Identifier: MIT
// Writes a benchmark font source of about the given size to standard output.
#include "font_generator.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    std::string font;
    generate_font(font, megabytes * 1000 * 1000);
    return std::fwrite(font.data(), 1, font.size(), stdout) == font.size() ? 0 : 1;
}
