// SPDX-License-Identifier: MIT
// PNG files read back for the tests through libpng's reading side, which
// shares nothing with dotfont's writer but the format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct rgb_pixel {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const rgb_pixel &) const = default;
};

struct decoded_png {
    std::uint32_t width = 0, height = 0;
    std::vector<rgb_pixel> pixels; // row by row from the top
    std::string error;             // libpng's reason when it could not read the file
    rgb_pixel at(long x, long y) const { return pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)]; }
};

// A file that does not end with the end chunk is not whole: an error.
decoded_png decode_png(std::string_view file);
