// SPDX-License-Identifier: MIT
// The PNG writer: a picture read back by libpng's decoder is the one
// written, and a picture that libpng refuses gives its reason.
#include "picture/png_writer.h"
#include "png_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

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
    EXPECT_FALSE(png_begin(too_high, 10, png_largest_side + 1, palette));
    EXPECT_NE(too_high.error.find("height"), std::string::npos) << too_high.error;
    png_discard(too_high);
}

// The pixel rows of a PNG of 8-bit pixels, by zlib alone: its IDAT
// chunks joined and inflated, each row's filter byte dropped.
std::string inflated_rows(const std::string &file, std::uint32_t width)
{
    std::string compressed;
    for (std::size_t at = 8; at + 8 <= file.size();) {
        std::uint32_t length = 0;
        for (int i = 0; i < 4; i++)
            length = length << 8 | static_cast<unsigned char>(file[at + static_cast<std::size_t>(i)]);
        if (file.compare(at + 4, 4, "IDAT") == 0)
            compressed += file.substr(at + 8, length);
        at += 12 + length; // length, type, data, CRC
    }
    std::string raw(4096, '\0'), rows;
    z_stream stream{};
    inflateInit(&stream);
    stream.next_in = reinterpret_cast<Bytef *>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    int result = Z_OK;
    std::string inflated;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(raw.data());
        stream.avail_out = static_cast<uInt>(raw.size());
        result = inflate(&stream, Z_NO_FLUSH);
        inflated.append(raw.data(), raw.size() - stream.avail_out);
    }
    inflateEnd(&stream);
    EXPECT_EQ(result, Z_STREAM_END);
    for (std::size_t at = 0; at < inflated.size(); at += width + 1) {
        EXPECT_EQ(inflated[at], 0) << "filter of row " << at / (width + 1);
        rows += inflated.substr(at + 1, width);
    }
    return rows;
}

// libpng stops at a million rows unless told what PNG allows; a sheet of
// many glyphs is taller than that.
TEST(PngWriter, PictureTallerThanLibpngsDefaultLimit)
{
    constexpr std::uint32_t width = 1, height = 1'000'001;
    const std::vector<png_colour> byte_a_pixel(17); // more colours than 4 bits hold
    png_encoder encoder;
    ASSERT_TRUE(png_begin(encoder, width, height, byte_a_pixel)) << encoder.error;
    std::string expected;
    for (std::uint32_t y = 0; y < height; y++) {
        std::uint8_t pixel = static_cast<std::uint8_t>(y % 7 == 0);
        expected += static_cast<char>(pixel);
        ASSERT_TRUE(png_add_row(encoder, &pixel)) << encoder.error;
    }
    ASSERT_TRUE(png_end(encoder)) << encoder.error;
    png_discard(encoder);
    EXPECT_EQ(encoder.bytes.substr(12, 12), std::string("IHDR\0\0\0\1\0\x0F\x42\x41", 12));
    EXPECT_TRUE(inflated_rows(encoder.bytes, width) == expected);
}

} // namespace
