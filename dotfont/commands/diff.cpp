// SPDX-License-Identifier: MIT
// dotfont diff: the glyphs in which two fonts differ, drawn side by side.
#include "commands/subcommands.h"

#include "import/font_format.h"
#include "import/font_readers.h"
#include "import/glyph_placement.h"
#include "import/import_source.h"

#include "commands/exit_status.h"
#include "commands/command_line.h"
#include "picture/terminal_glyphs.h"
#include "output/text_output.h"
#include "output/messages.h"
#include "text/hex_digits.h"
#include "text/translation.h"

#include <array>
#include <optional>
#include <string>

namespace {

// Compares two fonts code by code and prints the glyphs that differ, followed by the codes that
// only one of them has. Each font is read into a table of 256 optional glyphs, where an empty
// entry means that the font has no glyph for the code. Both tables are complete before standard
// output is opened, so a font that cannot be read leaves no partial comparison there.
// draw_differences then walks the two tables in step, drawing pairs and collecting lone codes for
// name_lone_codes, and its result decides between exit statuses 0 and 1.
constexpr const char *diff_help = N_(
    "Usage: dotfont diff [--style=STYLE] A B\n"
    "Compares the glyphs of two fonts, each a font source or any font that import\n"
    "reads, code by code: each code whose glyphs differ is drawn with A's glyph\n"
    "(\"-\") beside B's (\"+\"), and the codes that one font has alone are named.\n"
    "A font source counts each code's first glyph.\n"
    "\n"
    "  --style=STYLE  ascii (the default), blocks or wide, as show draws them\n"
    "  --help         show this help and exit\n"
    "\n"
    "Exit status: 0 the same glyphs, 1 different glyphs, 2 trouble.\n");

constexpr std::array<option_rule, 1> diff_option_rules = {{{"style", 0, true}}};

constexpr command_syntax diff_syntax = {"diff", diff_help, diff_option_rules};

using glyph_by_code = std::array<std::optional<glyph_rows>, 256>;

// Every code's glyph, read as import reads the font.
bool read_glyphs_by_code(const std::string &path, glyph_by_code &glyphs)
{
    import_source source;
    std::string error;
    if (read_import_source(path, source, error) != source_status::read) {
        file_error(path, error);
        return false;
    }
    std::optional<font_format> format = detect_format(source.bytes);
    bitmap_font font;
    placement_options every_code;
    // All 256 codes are asked for, which is why skip_missing is set below: a font seldom has a
    // glyph for each of them.
    parse_code_list("00-FF", every_code.codes);
    every_code.skip_missing = true;
    every_code.crop = true;
    placed_font placed;
    // The order of the tests matters: `*format` may be read only once a format was detected, and
    // the glyphs can be placed only after the font has been read.
    if (!format || !read_source_as(*format, source, rom_layout, font, error) ||
        !place_glyphs(font, every_code, placed, error)) {
        // `error` is filled by the reading or placing step. When no format was detected neither
        // step ran, so a message of its own is given.
        file_error(path, format ? error : _("not a font that dotfont reads"));
        return false;
    }
    for (const drawn_glyph &glyph : placed.glyphs)
        glyphs[static_cast<std::size_t>(glyph.code)] = glyph.rows;
    return true;
}

std::string code_header(char side, int code)
{
    // The inner parentheses make a string first. Without them `side + ":"` would add a char to a
    // pointer, moving the pointer instead of joining text.
    return side + (":" + hex_digits(static_cast<std::uint8_t>(code)));
}

// The differing codes drawn; the codes of one font alone into `only_a`
// and `only_b`. Whether any differ.
bool draw_differences(const glyph_by_code &a, const glyph_by_code &b, glyph_style style, text_output &out,
                      std::vector<int> &only_a, std::vector<int> &only_b)
{
    bool differ = false;
    for (int code = 0; code < 256; code++) {
        const std::optional<glyph_rows> &in_a = a[static_cast<std::size_t>(code)];
        const std::optional<glyph_rows> &in_b = b[static_cast<std::size_t>(code)];
        if (in_a && !in_b)
            only_a.push_back(code);
        if (in_b && !in_a)
            only_b.push_back(code);
        // Reached also by the lone codes noted above and by codes in neither font. What remains
        // has a glyph in both, and the rows differ.
        if (!in_a || !in_b || *in_a == *in_b)
            continue;
        std::string minus = code_header('-', code), plus = code_header('+', code);
        std::array<grid_glyph, 2> pair = {{{minus, *in_a}, {plus, *in_b}}};
        // `differ` is still false at the first pair, so the blank line comes between pairs and not
        // before the first.
        text_write(out, differ ? "\n" : "");
        // The grid goes straight to the sink, past the buffer of `out`. Text still held there has
        // to be written first, or the blank line would land after the grid.
        text_flush(out);
        // The width is twice a glyph's columns plus 2, so that the two glyphs fit side by side:
        // with 8 columns a glyph, 18.
        if (!write_glyph_grid(out.sink, pair, style, 2 * glyph_size(style).columns + 2, true))
            out.failed = true;
        differ = true;
    }
    // A code in one font alone counts as a difference even when no pair was drawn.
    return differ || !only_a.empty() || !only_b.empty();
}

void name_lone_codes(text_output &out, std::string_view font, const std::vector<int> &codes)
{
    if (codes.empty())
        return;
    // TRANSLATORS: before the name of a font, "only in old.txt: 0x41".
    text_write(out, _("only in "));
    text_write_name(out, font);
    text_write(out, ": " + code_ranges(codes) + "\n");
}

} // namespace

int run_diff(int argc, char **argv)
{
    std::vector<std::string> fonts;
    glyph_style style = glyph_style::ascii;
    // The lambda tests for a null option first, as that marks an operand. The table has a single
    // option, so whatever else arrives is --style, and a repeated one replaces the earlier style.
    if (std::optional<int> status = read_command_line(argc, argv, diff_syntax, [&](auto option, auto value) {
            if (!option)
                fonts.emplace_back(value);
            else if (!parse_glyph_style(value, style)) // --style
                return format_text(_("no style is named '%s': blocks, wide or ascii"), {value});
            return std::string();
        }))
        return *status;
    if (fonts.size() != 2)
        return usage_error(diff_syntax.subcommand, _("two fonts are compared: dotfont diff A B"));
    glyph_by_code a, b;
    // The second font is not read when the first fails, so one run reports one unreadable font at
    // most.
    if (!read_glyphs_by_code(fonts[0], a) || !read_glyphs_by_code(fonts[1], b))
        return exit_trouble;
    text_output out;
    text_open(out, 1);
    std::vector<int> only_a, only_b;
    bool differ = draw_differences(a, b, style, out, only_a, only_b);
    name_lone_codes(out, fonts[0], only_a);
    name_lone_codes(out, fonts[1], only_b);
    // Closing comes before the choice of status, so output that could not be written gives 2
    // whatever the comparison found.
    if (!text_close(out))
        return exit_trouble;
    return differ ? exit_reported : exit_clean;
}
