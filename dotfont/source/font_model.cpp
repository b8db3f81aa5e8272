// SPDX-License-Identifier: MIT
// The font model loaded from a font source.
#include "source/font_model.h"

#include "source/read_drawn_source.h"

namespace {

// Gathers what the drawn-source reader reports, glyphs and dropped groups alike, into the
// font_model it refers to, which must outlive it.
struct model_reader {
    font_model &model;
    void dropped(const dropped_glyph &group) { model.dropped.push_back(group); }
    void glyph(const font_glyph &glyph) { model.glyphs.push_back(glyph); }
};

} // namespace

bool load_font_model(const std::string &path, font_model &model, std::string &error)
{
    // Emptied first, so nothing of an earlier load remains, even when this one fails.
    model = {};
    model_reader reader{model};
    return read_drawn_file(path, reader, error) == reading_end::read;
}

font_model font_model_of(std::string_view bytes)
{
    font_model model;
    model_reader reader{model};
    read_drawn_bytes(bytes, reader);
    return model;
}
