// SPDX-License-Identifier: MIT
#include "png_decoder.h"

#include <png.h>

// Checks the closing bytes, then has libpng decode the file from memory in two calls; on failure
// only the error is set, so callers test it before using the size or pixels.
decoded_png decode_png(std::string_view file)
{
    decoded_png decoded;
    // libpng reads the pixels of a file cut short after them.
    if (!file.ends_with(std::string_view("\0\0\0\0IEND\xAE\x42\x60\x82", 12))) {
        decoded.error = "the file does not end with an IEND chunk";
        return decoded;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        decoded.error = image.message;
        return decoded;
    }
    // Set between the two calls, so that palette pictures too come out as three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    // Row stride 0 packs the rows without padding: 37 by 11 pixels fill 1221 bytes.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        decoded.error = image.message;
        return decoded;
    }
    decoded.width = image.width;
    decoded.height = image.height;
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        decoded.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    return decoded;
}
