// SPDX-License-Identifier: MIT
// A PNG made through libpng a row at a time, in memory: palette colours,
// so that a picture of few colours takes a byte a pixel while it is drawn
// and as few bits a pixel as its palette needs in the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The most pixels a PNG has across and down.
inline constexpr std::uint32_t png_largest_side = 0x7FFFFFFF;

struct png_colour {
    std::uint8_t red = 0, green = 0, blue = 0;
};

struct png_encoder {
    void *png = nullptr;  // libpng's write structure
    void *info = nullptr; // and its information structure
    std::string bytes;    // the file so far
    std::string error;    // libpng's reason, once a call has failed
};

// Starts a picture of `width` by `height` pixels, each at most
// png_largest_side, in the palette's colours (at most 256). Each call below returns false, with the reason in
// encoder.error, when libpng refuses; then only png_discard is left to call.
bool png_begin(png_encoder &encoder, std::uint32_t width, std::uint32_t height,
               std::span<const png_colour> palette);

// The next row, top to bottom: `width` palette indices.
bool png_add_row(png_encoder &encoder, const std::uint8_t *row);

// After the last row: encoder.bytes holds the whole file.
bool png_end(png_encoder &encoder);

// Frees libpng's structures; after png_end, or to give up.
void png_discard(png_encoder &encoder);
