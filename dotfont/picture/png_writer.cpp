// SPDX-License-Identifier: MIT
// libpng with its error path through setjmp, as its own example.c does: an
// error in libpng returns here through longjmp, so the functions that call
// it hold nothing that needs destroying.
#include "picture/png_writer.h"

#include "text/translation.h"

#include <csetjmp>
#include <png.h>

namespace {

png_structp png_of(png_encoder &encoder)
{
    return static_cast<png_structp>(encoder.png);
}

png_infop info_of(png_encoder &encoder)
{
    return static_cast<png_infop>(encoder.info);
}

png_encoder &encoder_of(png_structp png)
{
    return *static_cast<png_encoder *>(png_get_io_ptr(png));
}

// libpng tells what is wrong in warnings before it gives up with a general
// error ("Invalid IHDR data"): the reason keeps both.
[[noreturn]] void on_error(png_structp png, png_const_charp message)
{
    std::string &reason = static_cast<png_encoder *>(png_get_error_ptr(png))->error;
    reason = reason.empty() ? std::string(message) : message + (": " + reason);
    png_longjmp(png, 1);
}

void on_warning(png_structp png, png_const_charp message)
{
    std::string &reason = static_cast<png_encoder *>(png_get_error_ptr(png))->error;
    reason += reason.empty() ? message : "; " + std::string(message);
}

void append_bytes(png_structp png, png_bytep data, std::size_t length)
{
    encoder_of(png).bytes.append(reinterpret_cast<const char *>(data), length);
}

void flush_nothing(png_structp)
{
}

bool set_header(png_encoder &encoder, std::uint32_t width, std::uint32_t height, const png_color *palette,
                int colours)
{
    png_structp png = png_of(encoder);
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &encoder, append_bytes, flush_nothing);
    // libpng's own limit of a million rows is far below what PNG allows.
    png_set_user_limits(png, png_largest_side, png_largest_side);
    // As few bits a pixel as the palette needs: a sheet's five colours take
    // four, half the data that zlib has to go through.
    int depth = colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
    png_set_IHDR(png, info_of(encoder), width, height, depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // zlib's level 2: the default level spent four fifths of a large sheet's
    // time in zlib for a file only a third smaller (bench/README.md).
    png_set_compression_level(png, 2);
    png_set_PLTE(png, info_of(encoder), palette, colours);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE); // filters do not help palette pictures
    png_write_info(png, info_of(encoder));
    if (depth < 8)
        png_set_packing(png); // a byte a pixel in, packed in the file
    return true;
}

} // namespace

bool png_begin(png_encoder &encoder, std::uint32_t width, std::uint32_t height,
               std::span<const png_colour> palette)
{
    encoder.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoder, on_error, on_warning);
    if (encoder.png)
        encoder.info = png_create_info_struct(png_of(encoder));
    if (!encoder.info) {
        encoder.error = _("libpng could not start");
        return false;
    }
    png_color colours[PNG_MAX_PALETTE_LENGTH];
    std::size_t count = palette.size() < PNG_MAX_PALETTE_LENGTH ? palette.size() : PNG_MAX_PALETTE_LENGTH;
    for (std::size_t i = 0; i < count; i++)
        colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
    return set_header(encoder, width, height, colours, static_cast<int>(count));
}

bool png_add_row(png_encoder &encoder, const std::uint8_t *row)
{
    png_structp png = png_of(encoder);
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_row(png, row);
    return true;
}

bool png_end(png_encoder &encoder)
{
    png_structp png = png_of(encoder);
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_end(png, info_of(encoder));
    return true;
}

void png_discard(png_encoder &encoder)
{
    png_structp png = png_of(encoder);
    png_infop info = info_of(encoder);
    if (png)
        png_destroy_write_struct(&png, info ? &info : nullptr);
    encoder.png = nullptr;
    encoder.info = nullptr;
}
