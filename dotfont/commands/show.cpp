// SPDX-License-Identifier: MIT
// dotfont show: the glyphs that dotasm writes, drawn in the terminal in the
// order of ANK8H.FNT, each under its header; or a text set in the font.
#include "commands/exit_status.h"
#include "source/font_model.h"
#include "text/code_list.h"
#include "text/number_parsing.h"
#include "commands/command_line.h"
#include "picture/picture_notes.h"
#include "platform.h"
#include "picture/sample_text.h"
#include "commands/subcommands.h"
#include "picture/terminal_glyphs.h"
#include "output/text_output.h"
#include "output/messages.h"
#include "text/translation.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Shift-JIS, as every text of dotfont: '＠' and '　' are 81 97 and 81 40.
// xgettext:no-c-format
constexpr const char *show_help = N_(
    "Usage: dotfont show [options] FONT [CODE...]\n"
    "Draw the glyphs that dotasm writes for the font source FONT (\"-\" for standard\n"
    "input) in the order of ANK8H.FNT, each under its header line, as many to a line\n"
    "as the terminal is wide (COLUMNS, or the window's width; 80 when redirected).\n"
    "CODE picks glyphs by the code of their header: 41, or a range such as A1-DF.\n"
    "\n"
    "  --style=STYLE  blocks: half blocks, two rows of dots a line (the default on a\n"
    "                   UTF-8 terminal; East Asian terminals may draw them too wide)\n"
    "                 wide: '%1$s' and '%2$s' as the font is drawn, two columns a dot\n"
    "                 ascii: '#' and '.' (the default otherwise)\n"
    "  --text=TEXT    draw TEXT set in the font as the device prints it: ASCII and\n"
    "                   half-width katakana, each by the glyph of its code\n"
    "  --help         show this help and exit\n"
    "\n"
    "Glyphs that dotasm drops are not shown; a note names them. Exit status: 0 when\n"
    "all was shown, 1 when a CODE or a character of TEXT has no glyph, 2 for a usage\n"
    "error or a file that cannot be read.\n");

// take_option tells these apart by long name and takes whatever is not "style" for --text, so
// another entry here needs a branch of its own there.
constexpr std::array<option_rule, 2> show_options = {{
    {"style", 0, true},
    {"text", 0, true},
}};

constexpr command_syntax show_syntax = {"show", show_help, show_options};

// A frame of dots, one byte a row: 0xFF fills the top and bottom rows, 0x81 sets just the
// outermost dot on each side of the six rows between. text_glyphs draws it for a character without
// a glyph.
constexpr glyph_rows empty_box = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
constexpr int redirected_columns = 80;

// A CODE operand, kept as given for the warning when it picks no glyph.
struct picked_codes {
    // A view, not a copy: the operand's characters must outlive the settings, since pick_glyphs
    // prints them long after the command line was read.
    std::string_view as_given;
    code_range range;
};

struct show_settings {
    std::string font;
    // Empty means that no CODE was given, which selected takes as every glyph.
    std::vector<picked_codes> codes;
    // Tells a style asked for from the default below: show_font may replace the default with
    // blocks, but --style=ascii stays ascii on a Unicode terminal too.
    bool style_given = false;
    glyph_style style = glyph_style::ascii;
    // Kept apart from `text`, so that an empty text is still a text and does not fall back to
    // drawing the whole font.
    bool has_text = false;
    std::string text; // UTF-8
};

// The font, then each CODE; the usage error it makes, or empty.
std::string take_operand(show_settings &settings, std::string_view operand, bool &font_given)
{
    if (!font_given) {
        settings.font = operand;
        font_given = true;
        return {};
    }
    picked_codes picked{operand, {}};
    if (!parse_code_range(operand, picked.range))
        return format_text(_("'%s' is no code: give one like 41, or a range like A1-DF"), {operand});
    settings.codes.push_back(picked);
    return {};
}

// One option into `settings`; the usage error it makes, or empty.
std::string take_option(show_settings &settings, const option_rule &option, std::string_view value)
{
    if (option.long_name == "style") {
        if (!parse_glyph_style(value, settings.style))
            return format_text(_("no style is named '%s': blocks, wide or ascii"), {value});
        settings.style_given = true;
    } else { // --text
        settings.has_text = true;
        if (!platform_text_as_utf8(value, settings.text))
            return _("the text is not valid in the locale's character set");
    }
    return {};
}

// A status to exit with when the run ends on the command line.
std::optional<int> parse(int argc, char **argv, show_settings &settings)
{
    bool font_given = false;
    // An operand comes without an `option`, and the string returned is the error, empty when the
    // argument was taken. `font_given` lives outside the callback because it has to last from one
    // operand to the next: the first is the font, the later ones are codes.
    if (std::optional<int> status = read_command_line(argc, argv, show_syntax, [&](auto option, auto value) {
            return option ? take_option(settings, *option, value) : take_operand(settings, value, font_given);
        }))
        return status;
    if (!font_given)
        return usage_error(show_syntax.subcommand, _("no font source given"));
    // Checked once the whole line is read, so that it holds whichever of CODE and --text came
    // first.
    if (settings.has_text && !settings.codes.empty())
        return usage_error(show_syntax.subcommand, _("CODE and --text do not go together"));
    return std::nullopt;
}

// COLUMNS when it holds a width, else the terminal's, else that of a
// redirected output.
int screen_columns()
{
    // A value that is no number from 1 up, such as 0 or an empty one, is passed over without a
    // message and the terminal is asked instead.
    if (const char *columns = std::getenv("COLUMNS")) {
        int value = 0;
        if (parse_number(columns, 1, INT_MAX, value))
            return value;
    }
    int columns = platform_terminal_columns(console_descriptor);
    return columns > 0 ? columns : redirected_columns;
}

// Both ends of a range count: A1-DF takes in A1 and DF themselves. Without any range the loop
// finds nothing and the last line selects every glyph.
bool selected(const show_settings &settings, int code)
{
    for (const picked_codes &picked : settings.codes)
        if (code >= picked.range.first && code <= picked.range.last)
            return true;
    return settings.codes.empty();
}

// The glyphs to draw; a warning for a font without glyphs, and for each
// CODE that picks none.
std::vector<grid_glyph> pick_glyphs(const font_model &model, const show_settings &settings, text_output &err,
                                    int &status)
{
    // No early return here: the loops below still run, so each CODE given for an empty font gets
    // its own warning as well.
    if (model.glyphs.empty()) {
        warn(err, settings.font, _("no glyphs: dotasm writes none"));
        status = exit_reported;
    }
    std::vector<grid_glyph> picked;
    // Goes through the font rather than the codes, which keeps the font's order whatever the order
    // of the operands, and draws a glyph once even when two operands cover it, such as 41 and
    // 40-4F.
    for (const font_glyph &glyph : model.glyphs)
        if (selected(settings, glyph.code))
            picked.push_back({glyph.text[0], glyph.rows});
    // A second pass, because selected does not say which range matched. One glyph anywhere in a
    // range is enough to keep it quiet: A1-DF warns only when the font has nothing from A1 to DF.
    for (const picked_codes &picked : settings.codes) {
        bool found = false;
        for (const font_glyph &glyph : model.glyphs)
            found = found || (glyph.code >= picked.range.first && glyph.code <= picked.range.last);
        if (!found) {
            warn(err, settings.font, format_text(_("no glyph has the code %s"), {picked.as_given}));
            status = exit_reported;
        }
    }
    return picked;
}

// The text's glyphs; a warning for each character that the font cannot show.
std::vector<grid_glyph> text_glyphs(const font_model &model, std::string_view utf8, const show_settings &settings,
                                    text_output &err, int &status)
{
    // Maps a code to the glyph's index in model.glyphs, so the table is of use only with this
    // model; a negative position means that there is no glyph.
    code_table table = empty_code_table();
    for (std::size_t i = 0; i < model.glyphs.size(); i++)
        enter_code(table, model.glyphs[i].code, static_cast<long>(i));
    std::vector<grid_glyph> set;
    for (const text_character &character : text_characters(utf8)) {
        long position = glyph_for(table, character);
        // A missing character still takes its place, as the empty box, so that the characters
        // after it do not move up. The header is left empty, as show_font asks for none with a
        // text.
        set.push_back({"", position < 0 ? empty_box : model.glyphs[static_cast<std::size_t>(position)].rows});
        if (position < 0) {
            warn_missing_character(err, settings.font, character);
            status = exit_reported;
        }
    }
    return set;
}

int show_font(const font_model &model, const show_settings &settings, text_output &out, text_output &err)
{
    int status = exit_clean;
    // Either call may raise `status` from exit_clean to exit_reported; the glyphs that were found
    // are drawn all the same.
    std::vector<grid_glyph> glyphs = settings.has_text ? text_glyphs(model, settings.text, settings, err, status)
                                                       : pick_glyphs(model, settings, err, status);
    glyph_style style = settings.style;
    if (!settings.style_given && text_on_unicode_terminal(out))
        style = glyph_style::blocks;
    // The grid goes straight to the sink, so a failed write has to be marked on `out` by hand. The
    // last argument asks for headers, which a text set in the font does without.
    if (!write_glyph_grid(out.sink, glyphs, style, screen_columns(), !settings.has_text))
        out.failed = true;
    // Notes leave the status alone: a font with dropped glyphs still ends with exit_clean when all
    // that was asked for could be shown.
    for (const dropped_glyph &dropped : model.dropped)
        note_dropped(err, settings.font, dropped);
    return status;
}

} // namespace

// The font is loaded before the outputs are opened, as file_error opens standard error for itself.
int run_show(int argc, char **argv)
{
    show_settings settings;
    if (std::optional<int> status = parse(argc, argv, settings))
        return *status;
    font_model model;
    std::string error;
    if (!load_font_model(settings.font, model, error)) {
        file_error(settings.font, error);
        return exit_trouble;
    }
    text_output out, err;
    text_open(out, 1);
    text_open(err, 2);
    int status = show_font(model, settings, out, err);
    // Output that could not be written outweighs a glyph that was not found, so exit_trouble
    // replaces exit_reported here.
    if (!text_close(out))
        status = exit_trouble;
    text_close(err);
    return status;
}
