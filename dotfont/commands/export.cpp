// SPDX-License-Identifier: MIT
// dotfont export: the glyphs that dotasm writes from a font source, in a
// format another toolchain takes.
#include "commands/subcommands.h"

#include "export/export_formats.h"
#include "import/glyph_placement.h"
#include "output/output_file.h"

#include "commands/exit_status.h"
#include "source/font_model.h"
#include "commands/command_line.h"
#include "output/text_output.h"
#include "text/code_list.h"
#include "text/number_parsing.h"
#include "output/messages.h"
#include "text/translation.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

// Converts a font source into one of several output formats and writes the result as a whole. The
// options are collected first and checked against each other once all are known, since they may
// come in any order. The loaded model is then reduced to one glyph a code, sorted by code, and
// export_font turns that list into bytes in memory. Only then is the output file or standard
// output written. Glyphs left out along the way produce warnings on standard error and raise the
// exit status from 0 to 1, while a failure to read or write gives 2.
constexpr const char *export_help = N_(
    "Usage: dotfont export [options] -f FORMAT FONT\n"
    "Writes the glyphs that dotasm writes for the font source FONT (\"-\" for standard\n"
    "input) in FORMAT, to standard output or FILE. Each code keeps its first glyph.\n"
    "\n"
    "Formats:\n"
    "  c    a C header: const unsigned char NAME[], a glyph a line, indexed by code\n"
    "       from NAME_FIRST to NAME_LAST\n"
    "  bin  a ROM image: 8 bytes a glyph in code order\n"
    "  gas  GNU as source: a label NAME and a .byte line a glyph, in code order\n"
    "  bdf  BDF 2.1, JIS X 0201 by its codes\n"
    "  psf  PSF2 for the Linux console, with a Unicode table\n"
    "  hex  the .hex form of GNU Unifont, by Unicode code point\n"
    "\n"
    "Options:\n"
    "  -f, --format=FORMAT  one of c, bin, gas, bdf, psf, hex\n"
    "  -o, --output=FILE    write FILE (a temporary file beside it, then renamed)\n"
    "      --name=NAME      the C array and the label (default: from FONT's name)\n"
    "      --section=NAME   gas: the section (default .rodata)\n"
    "      --range=XX-YY    c, bin, gas: the codes of the table (default: the font's\n"
    "                       lowest to its highest)\n"
    "      --fill=XX        c, bin, gas: the bytes of a code without a glyph (00)\n"
    "      --bit-order=ORDER  c, bin, gas: lsb (dotasm's: the first dot in bit 0)\n"
    "                       or msb (the first dot in bit 7)\n"
    "      --layout=AXIS    c, bin, gas: rows (a byte a row, as dotasm) or columns\n"
    "                       (a byte a column, the top dot first, as page-addressed\n"
    "                       LCDs take them)\n"
    "      --invert         c, bin, gas: a clear bit for a dot\n"
    "      --help           show this help and exit\n"
    "\n"
    "Exit status: 0 written, 1 written with warnings (a glyph without a code, a\n"
    "second glyph for a code, a code the format cannot hold), 2 nothing written.\n");

constexpr std::array<option_rule, 9> export_option_rules = {{{"format", 'f', true},
                                                              {"output", 'o', true},
                                                              {"name", 0, true},
                                                              {"section", 0, true},
                                                              {"range", 0, true},
                                                              {"fill", 0, true},
                                                              {"bit-order", 0, true},
                                                              {"layout", 0, true},
                                                              {"invert", 0, false}}};

constexpr command_syntax export_syntax = {"export", export_help, export_option_rules};

struct export_options {
    std::string font;
    std::string output = "-";
    // Empty until -f is read, so that parse_options can tell a missing format from a chosen one.
    // The choice is then copied into `settings`, which the export itself reads.
    std::optional<export_format> format;
    // Set by the options that only table formats take, and tested against the format after the
    // whole command line is read.
    bool layout_given = false;
    // Keeps a name from --name from being replaced by the one derived from the font's path.
    bool name_given = false;
    export_settings settings;
};

bool is_identifier(std::string_view name)
{
    // The ranges are spelt out instead of using isalpha, whose answer depends on the locale and
    // could let through bytes that C does not allow in a plain identifier.
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    // The test for an empty name must come first, as name[0] is read right after it. A digit is
    // accepted anywhere but in front: "a8" passes, "8a" does not.
    return !name.empty() && letter(name[0]) &&
           std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// "fonts/ascii_kana8x8.txt" gives ascii_kana8x8: the file's name up to its
// first dot, with what an identifier cannot hold as '_'.
std::string name_from_path(std::string_view path)
{
    // Both separators count, so the last of either kind ends the directory part.
    std::size_t slash = path.find_last_of("/\\");
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Without a dot, find gives npos and the whole name stays. A name that begins with a dot, as
    // ".font", leaves `base` empty and ends up as "font".
    base = base.substr(0, base.find('.'));
    // Built with the prefix in place, which is dropped at the end if the rest is an identifier
    // without it.
    std::string name = "font_";
    for (char c : base)
        name += is_identifier(std::string("a") + c) ? c : '_';
    // 5 is the length of "font_". "my-font.txt" gives "font_my_font" and so "my_font", while
    // "8x8.txt" keeps the prefix as "font_8x8", because "8x8" starts with a digit. "-" is standard
    // input and has no name to derive.
    return base.empty() || base == "-" ? "font" : is_identifier(name.substr(5)) ? name.substr(5) : name;
}

// "20-DF", or one code.
bool parse_range(std::string_view text, export_settings &settings)
{
    code_range range;
    if (!parse_code_range(text, range))
        return false;
    // Both ends are stored only after the text has parsed. run_export takes a negative `first` to
    // mean that no range was given.
    settings.first = range.first;
    settings.last = range.last;
    return true;
}

// A byte in two digits, as the bytes of a table are written.
bool parse_fill(std::string_view text, export_settings &settings)
{
    int fill = 0;
    // The length is checked apart from the parse, so "0" is refused even if it could be read as a
    // number.
    if (text.size() != 2 || !parse_byte_code(text, fill))
        return false;
    settings.fill = static_cast<std::uint8_t>(fill);
    return true;
}

// One option into `options`; the usage error it makes, or empty.
std::string take_option(std::string_view name, std::string_view value, export_options &options)
{
    export_settings &settings = options.settings;
    // Once true it stays true, so later options of other kinds do not clear it. It is set even if
    // the value turns out to be wrong, which does no harm, as that ends the run.
    options.layout_given = options.layout_given || name == "range" || name == "fill" || is_layout_option(name);
    // In the chain below, the conditions for format, range and fill also do the parsing and
    // storing. On success such a condition is false, the remaining names do not match, and control
    // falls to the empty return at the end. A new branch must therefore not match a name that an
    // earlier condition has already handled.
    if (name == "output")
        options.output = value;
    else if (name == "format" && !(options.format = export_format_named(value)))
        return format_text(_("unknown format '%s' (one of %s)"), {value, export_format_names});
    else if (name == "name" && !is_identifier(value))
        return _("--name takes a C identifier, as ank_font");
    else if (name == "name")
        settings.name = value, options.name_given = true;
    else if (name == "section")
        settings.section = value;
    else if (name == "range" && !parse_range(value, settings))
        return _("--range takes two hexadecimal codes, as 20-DF");
    else if (name == "fill" && !parse_fill(value, settings))
        return _("--fill takes a byte in two hexadecimal digits, as 00 or FF");
    else if (is_layout_option(name))
        return take_layout_option(name, value, settings.layout);
    return {};
}

// The options into `options`; a status to exit with when the run ends here.
std::optional<int> parse_options(int argc, char **argv, export_options &options)
{
    int fonts = 0;
    // Options and operands arrive mixed, in command-line order. The lambda returns the error text
    // from take_option unchanged, and an empty string lets the reading go on.
    if (std::optional<int> status = read_command_line(argc, argv, export_syntax, [&](auto option, auto value) {
            if (option)
                return take_option(option->long_name, value, options);
            options.font = value;
            fonts++;
            return std::string();
        }))
        return status;
    std::string_view subcommand = export_syntax.subcommand;
    if (fonts != 1)
        return usage_error(subcommand, fonts == 0 ? _("no font source given") : _("one font source only"));
    if (!options.format)
        return usage_error(subcommand, _("no format given: -f c, bin, gas, bdf, psf or hex"));
    // This waits until the end because the format may follow: in "--fill=FF -f bdf" the conflict
    // is not known when --fill is read.
    if (options.layout_given && !takes_byte_layout(*options.format))
        return usage_error(subcommand, _("--range, --fill, --bit-order, --layout and --invert are for c, bin and gas"));
    options.settings.format = *options.format;
    // A readable name for the source goes to the exporter, but `options.font` itself keeps "-",
    // which load_font_model and the messages still receive.
    options.settings.source = options.font == "-" ? "standard input" : options.font;
    // For standard input the derived name is "font".
    if (!options.name_given)
        options.settings.name = name_from_path(options.font);
    return std::nullopt;
}

void warn(text_output &err, const std::string &font, long line, const std::string &message)
{
    write_message(err, {font, line}, message_severity::warning, message);
}

// The glyphs by code, the first of each code, in code order; a warning for
// each that no code can hold.
std::vector<drawn_glyph> glyphs_by_code(const font_model &model, const std::string &font, text_output &err,
                                        bool &warned)
{
    // Holds for each code the line of the glyph that was kept. 0 means none yet, which works
    // because the lines stored are counted from 1.
    std::array<long, 256> line_of{};
    std::vector<drawn_glyph> glyphs;
    for (const font_glyph &glyph : model.glyphs) {
        // Also guards the index into `line_of`, which has entries for 0 to 0xFF only.
        if (glyph.code < 0 || glyph.code > 0xFF) {
            warn(err, font, glyph.line[0], _("the header has no code: this glyph is not exported"));
            // Kept apart from the text output, as the exit status depends on it after the warnings
            // have been written.
            warned = true;
        } else if (long first = line_of[static_cast<std::size_t>(glyph.code)]; first > 0) {
            warn(err, font, glyph.line[0],
                 format_text(_("a second glyph for %s: the one at line %s is exported"),
                             {code_ranges({glyph.code}), std::to_string(first)}));
            warned = true;
        } else {
            line_of[static_cast<std::size_t>(glyph.code)] = glyph.line[0];
            glyphs.push_back({glyph.code, glyph.rows});
        }
    }
    // No two entries share a code by now, so it does not matter that std::sort may reorder equal
    // elements. Sorting comes after the loop because "first" means first in the source, not lowest
    // in code.
    std::sort(glyphs.begin(), glyphs.end(), [](const drawn_glyph &a, const drawn_glyph &b) { return a.code < b.code; });
    return glyphs;
}

} // namespace

int run_export(int argc, char **argv)
{
    export_options options;
    if (std::optional<int> status = parse_options(argc, argv, options))
        return *status;
    font_model model;
    std::string error;
    if (!load_font_model(options.font, model, error)) {
        file_error(options.font, error);
        return exit_trouble;
    }
    text_output err;
    text_open(err, 2);
    bool warned = false;
    std::vector<drawn_glyph> glyphs = glyphs_by_code(model, options.font, err, warned);
    // Without glyphs a table has no lowest and highest code to run between, unless --range sets
    // them. With --range=20-7E an empty font still goes on to be exported, and so does one in a
    // format that is not a byte table.
    if (glyphs.empty() && takes_byte_layout(options.settings.format) && options.settings.first < 0) {
        warn(err, options.font, 0, _("no glyph with a code: there is no table to write (--range gives one)"));
        text_close(err);
        return exit_trouble;
    }
    std::vector<int> unmapped;
    // The export is made entirely in memory, and `unmapped` collects the codes it had to leave
    // out. These cost a warning and status 1, but the other glyphs are still written.
    std::string bytes = export_font(glyphs, options.settings, unmapped);
    if (!unmapped.empty()) {
        warn(err, options.font, 0, format_text(_("no Unicode code point for %s: left out"), {code_ranges(unmapped)}));
        warned = true;
    }
    // Closed before the output is written, so the warnings are out ahead of the error that a
    // failed write reports.
    text_close(err);
    output_kind kind = is_binary(options.settings.format) ? output_kind::binary : output_kind::text;
    if (!write_whole_file({options.output, kind, {options.font}}, bytes, error)) {
        file_error(options.output, error);
        return exit_trouble;
    }
    // The output has been written in either case; 1 only tells that something was left out of it.
    return warned ? exit_reported : exit_clean;
}
