// SPDX-License-Identifier: MIT
// Glyphs as characters on a terminal, in three styles.
#include "picture/terminal_glyphs.h"

#include "output/visible_text.h"

#include <algorithm>
#include <cstddef>

namespace {

// Draws 8x8 glyphs as lines of text and sets them side by side in a grid. write_glyph_grid works
// out how many glyphs fit across, then for each group writes the headers, if wanted, and the glyph
// lines, which glyph_line builds one glyph at a time. Headers and glyphs line up because both take
// glyph_size's columns and the same gap. write_line ends each of these lines and picks the sink
// call by encoding: blocks are UTF-8 and go out verbatim, the rest through sink_write. A failed
// write stops the grid at once.
constexpr std::string_view upper_half = "\u2580", lower_half = "\u2584", full_block = "\u2588";
constexpr std::string_view wide_dot = "\x81\x97", wide_blank = "\x81\x40"; // '＠' and '　' in Shift-JIS

// The columns between two glyphs of a grid with headers.
constexpr int header_gap = 2;

// Row 0 is the top and bit 0 the leftmost column.
bool dot(const glyph_rows &rows, int row, int column)
{
    return rows[static_cast<std::size_t>(row)] >> column & 1;
}

std::string_view half_blocks(bool top, bool bottom)
{
    if (top && bottom)
        return full_block;
    if (top)
        return upper_half;
    return bottom ? lower_half : " ";
}

// Bytes 0x81-0x9F and 0xE0-0xFC lead a two-byte Shift-JIS character.
bool is_lead_byte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The header, its control bytes escaped, cut to `columns` without
// splitting a character or an escape (a Shift-JIS character is as many
// columns wide as it has bytes) and padded with spaces.
std::string fitted_header(std::string_view header, int columns)
{
    std::string fitted;
    std::size_t room = static_cast<std::size_t>(columns);
    for (std::size_t at = 0; at < header.size();) {
        std::size_t length = is_lead_byte(static_cast<unsigned char>(header[at])) ? 2 : 1;
        std::size_t fitted_before = fitted.size();
        // A lead byte at the very end has no second byte, so the header ends before it.
        if (at + length > header.size())
            break;
        append_visible(fitted, header.substr(at, length));
        // The length of an escape is known only once it is appended, so a piece that does not fit
        // is taken back whole. With 8 columns, five letters and two two-byte characters reach 7,
        // then 9: the second character is removed and one space fills the line.
        if (fitted.size() > room) {
            fitted.resize(fitted_before);
            break;
        }
        at += length;
    }
    // Cannot wrap below zero: whatever passed `room` was taken back above.
    fitted.append(room - fitted.size(), ' ');
    return fitted;
}

void drop_trailing_spaces(std::string &line)
{
    // Only the ASCII space is dropped. The wide blank ends in 0x40 and stays, and no two-byte
    // character in Shift-JIS has 0x20 as its second byte, so none is split.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
}

bool write_line(byte_sink &out, std::string line, bool verbatim)
{
    drop_trailing_spaces(line);
    line += '\n';
    return verbatim ? sink_write_verbatim(out, line) : sink_write(out, line);
}

bool write_headers(byte_sink &out, std::span<const grid_glyph> glyphs, int columns)
{
    std::string line;
    for (const grid_glyph &glyph : glyphs) {
        // An empty line marks the first glyph: a fitted header is padded to the full width, so the
        // line is never empty after it.
        if (!line.empty())
            line.append(header_gap, ' ');
        line += fitted_header(glyph.header, columns);
    }
    return write_line(out, line, false);
}

bool write_glyph_lines(byte_sink &out, std::span<const grid_glyph> glyphs, glyph_style style, int gap)
{
    for (int line = 0; line < glyph_size(style).lines; line++) {
        std::string text;
        for (const grid_glyph &glyph : glyphs) {
            if (!text.empty())
                text.append(static_cast<std::size_t>(gap), ' ');
            text += glyph_line(glyph.rows, style, line);
        }
        if (!write_line(out, text, style == glyph_style::blocks))
            return false;
    }
    return true;
}

} // namespace

bool parse_glyph_style(std::string_view name, glyph_style &style)
{
    const struct {
        std::string_view name;
        glyph_style style;
    } styles[] = {{"blocks", glyph_style::blocks}, {"wide", glyph_style::wide}, {"ascii", glyph_style::ascii}};
    for (const auto &known : styles)
        if (name == known.name) {
            style = known.style;
            return true;
        }
    // `style` is left as it was; names match exactly, case included.
    return false;
}

glyph_extent glyph_size(glyph_style style)
{
    switch (style) {
    case glyph_style::blocks:
        return {8, 4};
    case glyph_style::wide:
        return {16, 8};
    case glyph_style::ascii:
        return {8, 8};
    }
    // Reached only for a value that is none of the enumerators.
    return {};
}

std::string glyph_line(const glyph_rows &rows, glyph_style style, int line)
{
    std::string text;
    for (int column = 0; column < 8; column++) {
        switch (style) {
        case glyph_style::blocks:
            text += half_blocks(dot(rows, 2 * line, column), dot(rows, 2 * line + 1, column));
            break;
        case glyph_style::wide:
            text += dot(rows, line, column) ? wide_dot : wide_blank;
            break;
        case glyph_style::ascii:
            text += dot(rows, line, column) ? '#' : '.';
            break;
        }
    }
    return text;
}

bool write_glyph_grid(byte_sink &out, std::span<const grid_glyph> glyphs, glyph_style style, int columns,
                      bool with_headers)
{
    const int width = glyph_size(style).columns, gap = with_headers ? header_gap : 0;
    // A line of n glyphs has n - 1 gaps, so one gap is added to the columns before dividing. For
    // blocks with headers in 80 columns, 82 / 10 gives 8 glyphs, 78 columns wide. The max also
    // keeps the loop below moving when the terminal is narrower than a glyph.
    const std::size_t per_line = static_cast<std::size_t>(std::max(1, (columns + gap) / (width + gap)));
    for (std::size_t first = 0; first < glyphs.size(); first += per_line) {
        std::span<const grid_glyph> line = glyphs.subspan(first, std::min(per_line, glyphs.size() - first));
        // The blank line parts a group from the next group's headers; without headers the groups
        // follow each other directly.
        if (with_headers && first > 0 && !sink_write(out, "\n"))
            return false;
        if (with_headers && !write_headers(out, line, width))
            return false;
        if (!write_glyph_lines(out, line, style, gap))
            return false;
    }
    return true;
}
