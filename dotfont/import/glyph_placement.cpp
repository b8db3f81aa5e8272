// SPDX-License-Identifier: MIT
// Choosing the glyphs of the codes and placing them in the 8x8 cell.
#include "import/glyph_placement.h"

#include "text/hex_digits.h"
#include "text/translation.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr int cell_size = 8;
constexpr std::uint32_t ascii_last = 0x7F;

struct chosen_glyph {
    int code = 0;
    std::uint32_t looked_up = 0;         // the font's code for it
    const bitmap_glyph *glyph = nullptr; // null for a code the font lacks
};

// How the errors name the code of a glyph: "0x41", and "(U+0041)" after
// it for the character that the font's Unicode map was searched for.
std::string code_and_character(const bitmap_font &font, const chosen_glyph &chosen)
{
    std::string name = hex_code(chosen.code);
    if (font.has_unicode_map)
        name += " (U+" + hex_digits(chosen.looked_up, 4) + ")";
    return name;
}

std::string strike_list(const bitmap_font &font)
{
    std::string list;
    for (const std::string &strike : font.strikes) {
        if (!list.empty())
            list += ", ";
        list += strike;
    }
    return list;
}

// The code the font's map is searched for: the character of a byte code in
// a font with a Unicode map, the byte code itself in one without.
std::uint32_t lookup_code(const bitmap_font &font, int code, kana_form kana)
{
    return font.has_unicode_map ? ank_code_point(code, kana) : static_cast<std::uint32_t>(code);
}

// Whether the font's glyph of `looked_up` shows the character wanted: 0
// is no character of a Unicode map, and a font of byte codes that are not
// JIS X 0201's has other characters past 0x7F.
bool shows_wanted(const bitmap_font &font, std::uint32_t looked_up)
{
    if (font.has_unicode_map)
        return looked_up != 0;
    return looked_up <= ascii_last || font.upper_half_is_jis;
}

// Why the glyphs of a font of byte codes are not taken past 0x7F, for the
// warning of a code missed so; empty for any other missing code.
std::string why_missing(const bitmap_font &font, const chosen_glyph &chosen)
{
    if (font.has_unicode_map || shows_wanted(font, chosen.looked_up))
        return {};
    if (font.character_set.empty())
        return _("the font has no Unicode table and no character set known to be JIS X 0201, so its glyphs past "
                 "0x7F are not taken");
    return format_text(_("the font's character set is %s, not JIS X 0201, so its glyphs past 0x7F are not taken"),
                       {font.character_set});
}

std::vector<chosen_glyph> choose_glyphs(const bitmap_font &font, const placement_options &options)
{
    std::vector<chosen_glyph> chosen;
    if (options.codes.empty() && font.is_code_table) { // the table as it is
        for (const code_entry &entry : font.codes)
            if (entry.code <= 0xFF)
                chosen.push_back({static_cast<int>(entry.code), lookup_code(font, static_cast<int>(entry.code), options.kana),
                                  &font.glyphs[entry.glyph]});
        return chosen;
    }
    std::unordered_map<std::uint32_t, std::uint32_t> by_code;
    for (const code_entry &entry : font.codes)
        by_code.emplace(entry.code, entry.glyph);
    for (int code : options.codes.empty() ? ank_codes() : options.codes) {
        std::uint32_t wanted = lookup_code(font, code, options.kana);
        auto found = shows_wanted(font, wanted) ? by_code.find(wanted) : by_code.end();
        chosen.push_back({code, wanted, found == by_code.end() ? nullptr : &font.glyphs[found->second]});
    }
    return chosen;
}

bool place_one(const bitmap_font &font, const placement_options &options, const chosen_glyph &chosen,
               drawn_glyph &placed, std::string &error)
{
    const bitmap_glyph &glyph = *chosen.glyph;
    if ((glyph.width > cell_size || glyph.height > cell_size) && !options.crop) {
        error = format_text(_("the glyph of %s is %sx%s dots, larger than the 8x8 cell (the file has %s); --crop "
                              "keeps what falls inside the cell"),
                            {code_and_character(font, chosen), std::to_string(glyph.width),
                             std::to_string(glyph.height), strike_list(font)});
        return false;
    }
    placed.code = chosen.code;
    for (int y = 0; y < glyph.height; y++)
        for (int x = 0; x < glyph.width; x++) {
            if (!glyph.dots[static_cast<std::size_t>(y) * glyph.width + x])
                continue;
            long column = long{glyph.left} + x + options.offset_x;
            long row = long{font.ascent} - glyph.top + y + options.offset_y;
            if (column >= 0 && column < cell_size && row >= 0 && row < cell_size) {
                placed.rows[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(1u << column);
            } else if (!options.crop) {
                error = format_text(_("the glyph of %s has a dot outside the 8x8 cell, at column %s row %s; --offset "
                                      "moves the glyphs, --crop drops what falls outside"),
                                    {code_and_character(font, chosen), std::to_string(column),
                                     std::to_string(row)});
                return false;
            }
        }
    return true;
}

} // namespace

wanted_codes codes_looked_up(const placement_options &options)
{
    wanted_codes wanted;
    wanted.all = false;
    for (int code : options.codes.empty() ? ank_codes() : options.codes) {
        if (std::uint32_t point = ank_code_point(code, options.kana); point != 0)
            wanted.code_points.push_back(point);
        wanted.byte_codes.push_back(static_cast<std::uint32_t>(code));
    }
    for (std::vector<std::uint32_t> *codes : {&wanted.code_points, &wanted.byte_codes})
        std::sort(codes->begin(), codes->end());
    return wanted;
}

bool place_glyphs(const bitmap_font &font, const placement_options &options, placed_font &placed,
                  std::string &error)
{
    for (const chosen_glyph &chosen : choose_glyphs(font, options)) {
        if (!chosen.glyph) {
            if (placed.why_missing.empty())
                placed.why_missing = why_missing(font, chosen);
            placed.missing.push_back(chosen.code);
            if (!options.skip_missing)
                placed.glyphs.push_back({chosen.code, {}});
            continue;
        }
        drawn_glyph glyph;
        if (!place_one(font, options, chosen, glyph, error))
            return false;
        placed.glyphs.push_back(glyph);
    }
    return true;
}
