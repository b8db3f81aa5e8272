// SPDX-License-Identifier: MIT
// The list of the formats, and a file's format found by their probes.
#include "import/font_format.h"

#include "import/font_readers.h"
#include "source/drawn_text_encoding.h"
#include "source/text_lines.h"

#include <algorithm>
#include <array>

namespace {

struct format_entry {
    font_format format;
    std::string_view names; // what --format takes: its own name, then those of the files it reads
    bool (*probe)(const format_probe &file); // null for a format that is only named
    bool (*read)(std::string_view bytes, bitmap_font &font, std::string &error);
};

// No two probes take the same file: each wants a start that no other
// format's file has (a magic number; a first line that is a header, a row
// quoted after a tab or hexadecimal digits around a ':'; UTF-16 text, with
// a byte-order mark or a line end or ':' first), so the list is in the
// order of --help.
constexpr std::array<format_entry, 7> formats = {{
    {font_format::psf, "psf", probe_psf, read_psf},
    {font_format::fontx, "fontx", probe_fontx, read_fontx},
    {font_format::hex, "hex", probe_hex, read_hex},
    {font_format::raw, "raw", nullptr, read_raw},
    {font_format::ank_fnt, "ank", probe_ank_fnt, read_ank_fnt},
    {font_format::drawn_text, "drawn", probe_drawn_text, read_drawn_text},
    {font_format::freetype, "freetype, bdf, pcf, fnt, fon, ttf, otf, otb", probe_freetype, read_freetype},
}};

constexpr std::string_view name_separator = ", ";

// The first line that is not empty, without a UTF-8 byte-order mark.
std::string_view first_text_line(std::string_view bytes)
{
    text_lines lines{bytes};
    std::string_view line;
    while (next_line(lines, line))
        if (!line.empty()) {
            if (line.starts_with(utf8_byte_order_mark))
                line.remove_prefix(utf8_byte_order_mark.size());
            return line;
        }
    return {};
}

bool has_name(std::string_view names, std::string_view name)
{
    for (std::size_t at = 0; at <= names.size();) {
        std::size_t end = std::min(names.find(name_separator, at), names.size());
        if (names.substr(at, end - at) == name)
            return true;
        at = end + name_separator.size();
    }
    return false;
}

} // namespace

std::optional<font_format> detect_format(std::string_view bytes)
{
    const format_probe file{bytes, first_text_line(bytes)};
    for (const format_entry &entry : formats)
        if (entry.probe && entry.probe(file))
            return entry.format;
    return std::nullopt;
}

std::optional<font_format> format_named(std::string_view name)
{
    for (const format_entry &entry : formats)
        if (has_name(entry.names, name))
            return entry.format;
    return std::nullopt;
}

std::string format_names()
{
    std::string names;
    for (const format_entry &entry : formats)
        names += (names.empty() ? "" : std::string(name_separator)) + std::string(entry.names);
    return names;
}

bool read_font_as(font_format format, std::string_view bytes, bitmap_font &font, std::string &error)
{
    for (const format_entry &entry : formats)
        if (entry.format == format)
            return entry.read(bytes, font, error);
    return false;
}
