// SPDX-License-Identifier: MIT
// The PNG writer: a picture read back by libpng's decoder is the one
// written, and a picture that libpng refuses gives its reason.
#include "png_writer.h"
#include "png_decoder.h"

#include <gtest/gtest.h>

namespace {

const png_colour palette[] = {{255, 255, 255}, {0, 0, 0}, {200, 100, 50}};

TEST(PngWriter, PictureReadsBackPixelForPixel)
{
    constexpr std::uint32_t width = 37, height = 11;
    png_encoder encoder;
    ASSERT_TRUE(png_begin(encoder, width, height, palette)) << encoder.error;
    std::vector<std::uint8_t> row(width);
    for (std::uint32_t y = 0; y < height; y++) {
        for (std::uint32_t x = 0; x < width; x++)
            row[x] = static_cast<std::uint8_t>((x * 7 + y * 3) % 3);
        ASSERT_TRUE(png_add_row(encoder, row.data())) << encoder.error;
    }
    ASSERT_TRUE(png_end(encoder)) << encoder.error;
    png_discard(encoder);

    decoded_png decoded = decode_png(encoder.bytes);
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.height, height);
    for (std::uint32_t y = 0; y < height; y++)
        for (std::uint32_t x = 0; x < width; x++) {
            png_colour c = palette[(x * 7 + y * 3) % 3];
            ASSERT_EQ(decoded.at(x, y), (rgb_pixel{c.red, c.green, c.blue})) << x << "," << y;
        }
}

TEST(PngWriter, RefusedPictureGivesLibpngsReason)
{
    png_encoder encoder;
    EXPECT_FALSE(png_begin(encoder, 0, 10, palette));
    EXPECT_NE(encoder.error, "");
    png_discard(encoder);

    png_encoder too_high;
    EXPECT_FALSE(png_begin(too_high, 10, 2'000'000, palette));
    EXPECT_NE(too_high.error.find("height"), std::string::npos) << too_high.error;
    png_discard(too_high);
}

} // namespace
