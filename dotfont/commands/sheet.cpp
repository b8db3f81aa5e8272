// SPDX-License-Identifier: MIT
// dotfont sheet: the glyphs that dotasm writes as a PNG glyph sheet, read
// and checked in one pass; only what the sheet draws is kept of each glyph.
#include "commands/exit_status.h"
#include "check/font_checks.h"
#include "source/read_drawn_source.h"
#include "text/number_parsing.h"
#include "commands/command_line.h"
#include "output/output_file.h"
#include "picture/picture_notes.h"
#include "platform.h"
#include "picture/sample_text.h"
#include "picture/sheet_layout.h"
#include "commands/subcommands.h"
#include "output/text_output.h"
#include "output/messages.h"
#include "text/shift_jis.h"
#include "text/translation.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char *sheet_help = N_(
    "Usage: dotfont sheet [options] FONT -o FILE.png\n"
    "Draw the glyphs that dotasm writes for the font source FONT (\"-\" for standard\n"
    "input) as a PNG glyph sheet: sixteen glyphs a row in the order of ANK8H.FNT,\n"
    "each glyph's dots as squares on a faint 8x8 grid under its code, and a title\n"
    "line with the file name and the glyph count. Glyphs that dotfont check warns\n"
    "about are framed in orange, and so is the glyph that takes the place of one\n"
    "that dotasm drops (a note names the dropped one).\n"
    "\n"
    "  -o, --output=FILE  the PNG file to write, \"-\" for standard output when that\n"
    "                       is no terminal; it is written whole or not at all, never\n"
    "                       over FONT or a read-only file (see dotfont(1))\n"
    "      --scale=N      pixels a dot, from 1 to 32 (4 when not given)\n"
    "      --text=TEXT    a line of TEXT set in the font under the sheet, as the\n"
    "                       device prints it: ASCII and half-width katakana, each by\n"
    "                       the glyph of its code; an empty box where the font has none\n"
    "      --help         show this help and exit\n"
    "\n"
    "Exit status: 0 when the sheet was written, 1 when it was written with a warning\n"
    "(a font without glyphs, a character of TEXT without a glyph), 2 for a usage\n"
    "error or a file that cannot be read or written.\n");

constexpr std::array<option_rule, 3> sheet_options = {{
    {"output", 'o', true},
    {"scale", 0, true},
    {"text", 0, true},
}};

constexpr command_syntax sheet_syntax = {"sheet", sheet_help, sheet_options};

constexpr int default_scale = 4;
constexpr int largest_scale = 32; // a row of sixteen glyphs is then 5,744 pixels wide

struct sheet_settings {
    std::string font, output;
    bool output_given = false;
    int scale = default_scale;
    std::string text; // UTF-8
};

// The font as the sheet keeps it: each glyph with its lines, the lines
// that dotfont check warns about (a dropped glyph is told at the header
// that follows it, which frames the glyph that takes its place), and the
// groups that dotasm drops.
struct sheet_font {
    std::vector<source_glyph> glyphs;
    std::vector<long> warned_lines;
    std::vector<dropped_glyph> dropped;
    std::string_view not_shift_jis; // what check says of a file that is not Shift-JIS
};

// One option into `settings`; the usage error it makes, or empty.
std::string take_option(sheet_settings &settings, const option_rule &option, std::string_view value)
{
    if (option.short_name == 'o') {
        settings.output = value;
        settings.output_given = true;
    } else if (option.long_name == "scale") {
        if (!parse_number(value, 1, largest_scale, settings.scale))
            return format_text(_("--scale takes a whole number of pixels a dot from 1 to %s, not '%s'"),
                               {std::to_string(largest_scale), value});
    } else if (!platform_text_as_utf8(value, settings.text)) { // --text
        return _("the text is not valid in the locale's character set");
    }
    return {};
}

// A status to exit with when the run ends on the command line.
std::optional<int> parse(int argc, char **argv, sheet_settings &settings)
{
    int fonts = 0;
    if (std::optional<int> status = read_command_line(argc, argv, sheet_syntax, [&](auto option, auto value) {
            if (option)
                return take_option(settings, *option, value);
            settings.font = value;
            fonts++;
            return std::string();
        }))
        return status;
    if (fonts != 1)
        return usage_error(sheet_syntax.subcommand, fonts == 0 ? _("no font source given") : _("one font source only"));
    if (!settings.output_given)
        return usage_error(sheet_syntax.subcommand, _("no output file given: -o FILE.png"));
    return std::nullopt;
}

// The lines that the checks just reported on, for the frames.
void keep_warned(sheet_font &font, font_checker &checker)
{
    if (checker.holding)
        return;
    for (const diagnostic &d : checker.ready)
        font.warned_lines.push_back(d.line);
    checker.ready.clear();
}

// Keeps what the sheet draws of each glyph and the groups dropped, and
// checks each line for the frames.
struct sheet_reader {
    sheet_font &font;
    font_checker checker;

    void dropped(const dropped_glyph &group) { font.dropped.push_back(group); }
    void glyph(const font_glyph &glyph) { font.glyphs.push_back(source_of(glyph)); }
    void line(const font_source &source, const source_line &line)
    {
        check_line(checker, source, line);
        keep_warned(font, checker);
    }
    bool takes_whole(const font_source &source, shaped_slots glyph) const
    {
        return takes_whole_glyph(checker, source, glyph);
    }
    void whole_glyph(const font_source &source)
    {
        check_whole_glyph(checker, source);
        keep_warned(font, checker);
    }
    void end(const font_source &source, const source_line &last)
    {
        check_end(checker, source, last);
        keep_warned(font, checker);
        font.not_shift_jis = not_shift_jis(checker);
    }
};

// False, with the reason, when the font source cannot be read.
bool read_sheet_font(const std::string &path, sheet_font &font, std::string &error)
{
    sheet_reader reader{font, {}};
    check_start(reader.checker, path);
    return read_drawn_file(path, reader, error) == reading_end::read;
}

// The positions of the glyphs to frame, ascending.
std::vector<std::size_t> framed_glyphs(const sheet_font &font)
{
    std::vector<std::size_t> framed;
    for (long line : font.warned_lines)
        if (std::size_t position = glyph_holding_line(font.glyphs, line); position < font.glyphs.size())
            framed.push_back(position);
    std::sort(framed.begin(), framed.end());
    framed.erase(std::unique(framed.begin(), framed.end()), framed.end());
    return framed;
}

std::string title_of(const sheet_settings &settings, const sheet_font &font)
{
    std::string title = (settings.font == "-" ? "standard input" : printable_ascii_of(settings.font)) + ": ";
    title += font.glyphs.empty() ? "no glyphs" : counted(static_cast<long>(font.glyphs.size()), "glyph");
    if (!font.dropped.empty())
        title += ", " + std::to_string(font.dropped.size()) + " dropped";
    return title;
}

// The glyph for each character of the text; a warning for each that has none.
std::vector<long> text_positions(const sheet_font &font, const sheet_settings &settings, text_output &err, int &status)
{
    code_table table = empty_code_table();
    for (std::size_t i = 0; i < font.glyphs.size(); i++)
        enter_code(table, font.glyphs[i].code, static_cast<long>(i));
    std::vector<long> set;
    for (const text_character &character : text_characters(settings.text)) {
        set.push_back(glyph_for(table, character));
        if (set.back() < 0) {
            warn_missing_character(err, settings.font, character);
            status = exit_reported;
        }
    }
    return set;
}

// Why no PNG holds the sheet at the scale asked, and the scale that fits.
std::string too_tall(const sheet_settings &settings, const sheet_geometry &geometry, std::size_t glyphs,
                     std::size_t text_characters)
{
    int fitting = largest_fitting_scale(settings.scale, glyphs, text_characters);
    std::string height = std::to_string(geometry.height), scale = std::to_string(settings.scale),
                largest = std::to_string(png_largest_side);
    if (fitting > 0)
        return format_text(_("the sheet would be %s pixels tall at --scale=%s, more than a PNG can be (%s): "
                             "--scale=%s fits"),
                           {height, scale, largest, std::to_string(fitting)});
    return format_text(_("the sheet would be %s pixels tall at --scale=%s, more than a PNG can be (%s), even at "
                         "--scale=1"),
                       {height, scale, largest});
}

// What running out of memory while the sheet is made says: a PNG's memory
// goes with its area, the square of the scale.
std::string memory_advice(int scale)
{
    std::string advice = " for the sheet at --scale=" + std::to_string(scale);
    advice += scale > 1 ? ": --scale=" + std::to_string(scale / 2) + " needs about a quarter of it" : ", the smallest";
    return memory_message(advice);
}

// False, with the reason, when the sheet cannot be made or written.
bool write_sheet(const sheet_settings &settings, const sheet_content &content, const sheet_geometry &geometry,
                 std::string &error)
{
    const std::string advice = memory_advice(settings.scale);
    advise_on_memory(advice);
    std::string png;
    bool written = encode_sheet(content, geometry, png, error) &&
                   write_whole_file({settings.output, output_kind::binary, {settings.font}}, png, error);
    advise_on_memory({});
    return written;
}

int make_sheet(const sheet_settings &settings, const sheet_font &font, text_output &err)
{
    int status = exit_clean;
    std::vector<std::size_t> framed = framed_glyphs(font);
    std::vector<long> text = text_positions(font, settings, err, status);
    std::string title = title_of(settings, font);
    sheet_content content{title, font.glyphs, framed, text};
    sheet_geometry geometry = lay_out_sheet(settings.scale, font.glyphs.size(), text.size());
    std::string error;
    if (geometry.height > png_largest_side) {
        file_error(settings.output, too_tall(settings, geometry, font.glyphs.size(), text.size()));
        return exit_trouble;
    }
    if (!write_sheet(settings, content, geometry, error)) {
        file_error(settings.output, error);
        return exit_trouble;
    }
    for (const dropped_glyph &dropped : font.dropped)
        note_dropped(err, settings.font, dropped);
    if (!font.not_shift_jis.empty())
        note(err, settings.font,
             format_text(_("%s, not Shift-JIS: dotasm finds no '%s' in it, so every glyph is blank; dotfont check "
                           "tells how to convert it"),
                         {font.not_shift_jis, full_width_at}));
    if (!framed.empty())
        note(err, settings.font,
             format_count("%s glyph is framed for what dotfont check reports: it tells why",
                          "%s glyphs are framed for what dotfont check reports: it tells why",
                          static_cast<long>(framed.size())));
    if (font.glyphs.empty()) {
        warn(err, settings.font, _("no glyphs: dotasm writes none, and the sheet says so"));
        status = exit_reported;
    }
    return status;
}

} // namespace

int run_sheet(int argc, char **argv)
{
    sheet_settings settings;
    if (std::optional<int> status = parse(argc, argv, settings))
        return *status;
    sheet_font font;
    std::string error;
    if (!read_sheet_font(settings.font, font, error)) {
        file_error(settings.font, error);
        return exit_trouble;
    }
    text_output err;
    text_open(err, 2);
    int status = make_sheet(settings, font, err);
    text_close(err);
    return status;
}
