// SPDX-License-Identifier: MIT
// The sheet's geometry, derived from the scale alone, and the drawing of
// its bands in picture coordinates, each clipped to the band in hand.
#include "picture/sheet_layout.h"

#include "picture/label_font.h"
#include "text/hex_digits.h"

#include <algorithm>
#include <array>

namespace {

// Turns a list of glyphs into a paletted PNG. lay_out_sheet fixes the measurements first, and the
// other functions only read the resulting sheet_geometry. encode_sheet then walks the bands from
// the top: draw_sheet_band sizes and clears one reused buffer and paints the band into it, and its
// rows go to png_add_row before the next band replaces them. The painting functions work in
// whole-picture coordinates and end in fill, which alone turns them into buffer offsets. band_top,
// glyph_origin and text_origin must stay in step with the sums in lay_out_sheet.
constexpr int dots_per_side = 8;
constexpr int label_advance = label_width + 1; // a dot column between two characters
// Below this scale a square has no room for a grid line: the glyph's cell
// is shaded instead.
constexpr int smallest_grid_scale = 3;

// In the order of sheet_colour: a pixel holds the enumerator's value as its index into this table,
// so the two must change together.
constexpr std::array<png_colour, 5> palette = {{
    {255, 255, 255}, // paper
    {222, 226, 234}, // grid_line
    {0, 0, 0},       // ink
    {96, 96, 110},   // label_ink
    {230, 110, 0},   // warning_ink
}};

// Part of the picture: the rows from `top` on, `height` of them.
struct band_canvas {
    // Holds width * height indices; the first is the left pixel of picture row `top`.
    std::vector<std::uint8_t> &pixels;
    long width = 0, top = 0, height = 0;
};

// Fills a rectangle given in picture coordinates, clipped to the band.
void fill(band_canvas &canvas, long x, long y, long w, long h, std::uint8_t colour)
{
    long x0 = std::max(x, 0L), x1 = std::min(x + w, canvas.width);
    // For a band at top 100 with height 50, a rectangle at y 90 of height 20 keeps rows 100 to
    // 109, stored from buffer row 0. One wholly above or below the band gives y1 <= y0, and the
    // loop does not run.
    long y0 = std::max(y, canvas.top), y1 = std::min(y + h, canvas.top + canvas.height);
    for (long row = y0; row < y1; row++)
        std::fill_n(canvas.pixels.begin() + (row - canvas.top) * canvas.width + x0, std::max(x1 - x0, 0L), colour);
}

// Nothing wraps: text that passes the right edge of the picture is cut off there by fill.
void draw_text(band_canvas &canvas, pixel_point at, std::string_view text, int dot, std::uint8_t colour)
{
    for (std::size_t i = 0; i < text.size(); i++)
        for (int y = 0; y < label_height; y++)
            for (int x = 0; x < label_width; x++)
                if (label_dot(text[i], x, y))
                    fill(canvas, at.x + (static_cast<long>(i) * label_advance + x) * dot, at.y + y * dot, dot, dot,
                         colour);
}

// The 8x8 grid under the dots: a faint line on the top and left edge of
// every square and one closing the right and bottom side.
void draw_grid(band_canvas &canvas, pixel_point at, int scale)
{
    const long side = dots_per_side * scale;
    if (scale < smallest_grid_scale) {
        fill(canvas, at.x, at.y, side, side, grid_line);
        return;
    }
    // Nine lines each way, since the last one closes the grid. At scale 4 they lie at offsets 0,
    // 4, ... 32 and are 33 pixels long, so that they meet in the bottom right corner.
    for (long line = 0; line <= dots_per_side; line++) {
        fill(canvas, at.x + line * scale, at.y, 1, side + 1, grid_line);
        fill(canvas, at.x, at.y + line * scale, side + 1, 1, grid_line);
    }
}

// Bit 0 of a row is its leftmost dot: 0x81 inks columns 0 and 7. A dot fills its whole square,
// covering the grid lines on its top and left edge, so the grid has to be drawn before.
void draw_dots(band_canvas &canvas, pixel_point at, const glyph_rows &rows, int scale)
{
    for (int row = 0; row < dots_per_side; row++)
        for (int column = 0; column < dots_per_side; column++)
            if (rows[static_cast<std::size_t>(row)] >> column & 1)
                fill(canvas, at.x + column * scale, at.y + row * scale, scale, scale, ink);
}

// A ring of the frame's thickness around the glyph's grid, a pixel clear
// of it.
void draw_frame(band_canvas &canvas, pixel_point at, const sheet_geometry &geometry)
{
    // At scale 4 the frame is 2 thick and `outer` is 32 + 1 + 2 * 3 = 39. The ring starts 3 pixels
    // left of the grid, and its right side covers offsets 34 and 35, leaving 33 clear beside the
    // closing line at 32.
    const long t = geometry.frame, outer = dots_per_side * geometry.scale + 1 + 2 * (t + 1);
    const long x = at.x - 1 - t, y = at.y - 1 - t;
    fill(canvas, x, y, outer, t, warning_ink);
    fill(canvas, x, y + outer - t, outer, t, warning_ink);
    fill(canvas, x, y, t, outer, warning_ink);
    fill(canvas, x + outer - t, y, t, outer, warning_ink);
}

// An empty box for a character that the font lacks.
void draw_missing(band_canvas &canvas, pixel_point at, const sheet_geometry &geometry)
{
    // The box stays inside the character's own square, because characters of the text touch their
    // neighbours.
    const long side = dots_per_side * geometry.scale, t = geometry.frame;
    fill(canvas, at.x, at.y, side, t, warning_ink);
    fill(canvas, at.x, at.y + side - t, side, t, warning_ink);
    fill(canvas, at.x, at.y, t, side, warning_ink);
    fill(canvas, at.x + side - t, at.y, t, side, warning_ink);
}

std::string code_label(int code)
{
    // The cast keeps the low eight bits, so a code above 0xFF is labelled by its last byte.
    return code < 0 ? "??" : hex_digits(static_cast<std::uint8_t>(code));
}

void draw_glyph_cell(band_canvas &canvas, const sheet_content &content, const sheet_geometry &geometry,
                     std::size_t position, bool framed)
{
    const source_glyph &glyph = content.glyphs[position];
    pixel_point at = glyph_origin(geometry, position);
    // Undoes the offsets that glyph_origin adds, which puts the label at the very top of the cell;
    // the two must change together.
    long label_y = at.y - geometry.frame - 1 - (label_height + 1) * geometry.label_dot;
    draw_text(canvas, {at.x, label_y}, code_label(glyph.code), geometry.label_dot, label_ink);
    draw_grid(canvas, at, geometry.scale);
    draw_dots(canvas, at, glyph.rows, geometry.scale);
    if (framed)
        draw_frame(canvas, at, geometry);
}

void draw_glyph_band(band_canvas &canvas, const sheet_content &content, const sheet_geometry &geometry,
                     std::size_t row)
{
    const std::size_t first = row * glyphs_per_sheet_row;
    const std::size_t end = std::min(first + glyphs_per_sheet_row, content.glyphs.size());
    // Finds the first framed position in this row or after it; the loop then moves on by one at
    // each match. This needs positions that ascend without repeats: a repeated one would hold the
    // pointer back, and later frames in the row would be lost.
    const std::size_t *framed = std::lower_bound(content.framed.data(), content.framed.data() + content.framed.size(), first);
    const std::size_t *framed_end = content.framed.data() + content.framed.size();
    for (std::size_t position = first; position < end; position++) {
        bool is_framed = framed != framed_end && *framed == position;
        draw_glyph_cell(canvas, content, geometry, position, is_framed);
        framed += is_framed;
    }
}

void draw_text_band(band_canvas &canvas, const sheet_content &content, const sheet_geometry &geometry)
{
    for (std::size_t i = 0; i < content.text.size(); i++) {
        pixel_point at = text_origin(geometry, i);
        if (content.text[i] < 0)
            draw_missing(canvas, at, geometry);
        else
            draw_dots(canvas, at, content.glyphs[static_cast<std::size_t>(content.text[i])].rows, geometry.scale);
    }
}

// 64 bits: a sheet too tall for a PNG is measured before it is refused.
long long band_top(const sheet_geometry &geometry, std::size_t band)
{
    if (band == 0)
        return 0;
    // With 40 glyphs there are 3 glyph bands: bands 1 to 3 start after 0, 1 and 2 cells, and band
    // 4 after all 3. The min stops the count there, so that a band below the text adds only the
    // text's height.
    long long top = geometry.title_height +
                    static_cast<long long>(std::min(band - 1, geometry.glyph_bands)) * geometry.cell_height;
    if (band > geometry.glyph_bands + 1)
        top += geometry.text_height;
    return top;
}

} // namespace

std::span<const png_colour> sheet_palette()
{
    return palette;
}

// `scale` must be at least 1, as the characters per line are found by dividing by it.
sheet_geometry lay_out_sheet(int scale, std::size_t glyphs, std::size_t text_characters)
{
    sheet_geometry g;
    g.scale = scale;
    // The max keeps a dot at least one pixel wide at scale 1, where the division gives 0.
    g.label_dot = std::max(1, scale / 2);
    g.title_dot = std::max(1, scale * 3 / 4);
    g.frame = std::max(1, scale / 2);
    g.margin = 2 * scale;
    g.spacing = 2 * scale;
    // The ring is the frame and its clear pixel. Each cell reserves it, framed or not, so that a
    // frame moves nothing.
    const int ring = g.frame + 1, grid_side = dots_per_side * scale + 1;
    g.cell_width = ring + grid_side + ring + g.spacing;
    g.cell_height = (label_height + 1) * g.label_dot + ring + grid_side + ring + g.spacing;
    g.title_height = g.margin + label_height * g.title_dot + g.spacing;
    // Rounds up: 40 glyphs give 55 / 16 = 3 bands, and no glyphs give none.
    g.glyph_bands = (glyphs + glyphs_per_sheet_row - 1) / glyphs_per_sheet_row;
    // The spacing after the last cell of a row is dropped. At scale 4 a cell is 47 wide, so this
    // is 16 * 47 - 8 = 744 and the picture is 760 wide; at 32 pixels a character, a line of text
    // holds 23.
    const long inner_width = static_cast<long>(glyphs_per_sheet_row) * g.cell_width - g.spacing;
    g.width = static_cast<std::uint32_t>(inner_width + 2 * g.margin);
    g.text_per_line = static_cast<std::size_t>(inner_width / (dots_per_side * scale));
    g.text_lines = (text_characters + g.text_per_line - 1) / g.text_per_line;
    // Lines are a dot apart with no gap after the last: two at scale 4 take 2 * 9 * 4 - 4 = 68
    // pixels. Without text the height stays 0.
    if (g.text_lines > 0)
        g.text_height = static_cast<int>(g.text_lines) * (dots_per_side + 1) * scale - scale;
    // The last band is the bottom margin, so its top plus the margin is the full height. band_top
    // reads the fields set above, so this has to come last.
    g.height = static_cast<std::uint64_t>(band_top(g, sheet_band_count(g) - 1) + g.margin);
    return g;
}

int largest_fitting_scale(int largest, std::size_t glyphs, std::size_t text_characters)
{
    int scale = largest;
    // Testing scale > 0 first keeps lay_out_sheet from being called with 0.
    while (scale > 0 && lay_out_sheet(scale, glyphs, text_characters).height > png_largest_side)
        scale--;
    return scale;
}

std::size_t sheet_band_count(const sheet_geometry &geometry)
{
    return 1 + geometry.glyph_bands + (geometry.text_lines > 0) + 1;
}

int sheet_band_height(const sheet_geometry &geometry, std::size_t band)
{
    if (band == 0)
        return geometry.title_height;
    if (band <= geometry.glyph_bands)
        return geometry.cell_height;
    // Without text the bottom margin has this index, hence the second test, repeated in
    // draw_sheet_band.
    if (band == geometry.glyph_bands + 1 && geometry.text_lines > 0)
        return geometry.text_height;
    return geometry.margin;
}

void draw_sheet_band(const sheet_content &content, const sheet_geometry &geometry, std::size_t band,
                     std::vector<std::uint8_t> &pixels)
{
    // long is 32 bits on Windows: a width PNG allows still fits.
    band_canvas canvas{pixels, static_cast<long>(geometry.width), static_cast<long>(band_top(geometry, band)),
                       sheet_band_height(geometry, band)};
    // Wipes what the previous band left in the reused buffer. The bottom margin matches no branch
    // below and stays blank paper.
    pixels.assign(static_cast<std::size_t>(canvas.width * canvas.height), paper);
    if (band == 0)
        draw_text(canvas, {geometry.margin, geometry.margin}, content.title, geometry.title_dot, label_ink);
    else if (band <= geometry.glyph_bands)
        draw_glyph_band(canvas, content, geometry, band - 1);
    else if (band == geometry.glyph_bands + 1 && geometry.text_lines > 0)
        draw_text_band(canvas, content, geometry);
}

pixel_point glyph_origin(const sheet_geometry &geometry, std::size_t position)
{
    const long ring = geometry.frame + 1;
    const long column = static_cast<long>(position % glyphs_per_sheet_row);
    const long row = static_cast<long>(position / glyphs_per_sheet_row);
    return {geometry.margin + column * geometry.cell_width + ring,
            geometry.title_height + row * geometry.cell_height + (label_height + 1) * geometry.label_dot + ring};
}

pixel_point text_origin(const sheet_geometry &geometry, std::size_t character)
{
    const long column = static_cast<long>(character % geometry.text_per_line);
    const long line = static_cast<long>(character / geometry.text_per_line);
    const long side = dots_per_side * geometry.scale;
    return {geometry.margin + column * side,
            static_cast<long>(band_top(geometry, geometry.glyph_bands + 1)) + line * (side + geometry.scale)};
}

bool encode_sheet(const sheet_content &content, const sheet_geometry &geometry, std::string &png, std::string &error)
{
    png_encoder encoder;
    // The cast is exact only for a height up to png_largest_side, which the caller ensures
    // beforehand, as with largest_fitting_scale.
    bool encoded = png_begin(encoder, geometry.width, static_cast<std::uint32_t>(geometry.height), palette);
    std::vector<std::uint8_t> band;
    // The band heights add up to geometry.height, so libpng gets exactly the number of rows
    // announced to png_begin.
    for (std::size_t b = 0; encoded && b < sheet_band_count(geometry); b++) {
        draw_sheet_band(content, geometry, b, band);
        for (std::size_t row = 0; encoded && row < band.size(); row += geometry.width)
            encoded = png_add_row(encoder, band.data() + row);
    }
    encoded = encoded && png_end(encoder);
    // Runs on success and failure alike. The error and the bytes are taken from the encoder
    // afterwards, so png_discard must leave both in place.
    png_discard(encoder);
    if (!encoded)
        error = encoder.error;
    // After a failure this may be the beginning of a file; only the result tells whether `png` is
    // whole.
    png = std::move(encoder.bytes);
    return encoded;
}
