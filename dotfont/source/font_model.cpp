// SPDX-License-Identifier: MIT
// The font model loaded from a font source.
#include "source/font_model.h"

#include "source/font_source.h"
#include "platform.h"
#include "source/source_file.h"

#include <cerrno>

namespace {

// False on a read error.
bool load(font_source &source, font_model &model)
{
    source_line line;
    read_result got;
    while ((got = read_source_line(source, line)) == read_result::line) {
        if (source.group_dropped)
            model.dropped.push_back(source.dropped);
        if (source.glyph_completed)
            model.glyphs.push_back(source.glyph);
    }
    if (source.group_dropped)
        model.dropped.push_back(source.dropped);
    return got != read_result::read_error;
}

} // namespace

bool load_font_model(const std::string &path, font_model &model, std::string &error)
{
    model = {};
    int fd = open_source_file(path, error);
    if (fd < 0)
        return false;
    font_source source;
    source_open(source, descriptor_source(fd));
    bool read = load(source, model);
    int read_errno = errno;
    close_source_file(source.in, fd);
    if (!read)
        error = platform_error_text(read_errno);
    return read;
}

font_model font_model_of(std::string_view bytes)
{
    font_model model;
    font_source source;
    source_open(source, memory_source(bytes));
    load(source, model);
    return model;
}
