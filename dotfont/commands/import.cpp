// SPDX-License-Identifier: MIT
// dotfont import: a font source for dotasm from an existing bitmap font, or
// from ANK8H.FNT, or from a drawn font in another encoding.
#include "commands/subcommands.h"

#include "source/drawn_writer.h"
#include "import/font_format.h"
#include "import/font_readers.h"
#include "import/glyph_placement.h"
#include "import/import_source.h"
#include "text/number_parsing.h"
#include "output/output_file.h"

#include "commands/exit_status.h"
#include "commands/command_line.h"
#include "output/text_output.h"
#include "output/messages.h"
#include "text/translation.h"

#include <array>
#include <optional>
#include <string>

namespace {

// xgettext:no-c-format
constexpr const char *import_help = N_(
    "Usage: dotfont import [options] SOURCE...\n"
    "Writes a font source for dotasm (Shift-JIS, CR LF, ':' and the code, eight rows\n"
    "of '%1$s' and '%2$s') from an existing font, to standard output or FILE.\n"
    "From several SOURCEs, each code comes from the first that has it, and a note\n"
    "names the codes each gave; the options apply to every SOURCE.\n"
    "\n"
    "SOURCE (\"-\" for standard input) is found from its content: PSF 1 and 2\n"
    "(.psf, .psf.gz), BDF, PCF (.pcf.gz), Windows FNT and FON, the bitmap strikes\n"
    "of TrueType, OpenType and OTB fonts, FONTX2, GNU Unifont .hex, ANK8H.FNT, or a\n"
    "drawn font with '@' or '#' for dots and '.' or spaces for clear cells, in\n"
    "UTF-8, UTF-16 (either byte order, with or without a byte-order mark) or\n"
    "Shift-JIS; a Shift-JIS file with some lines in UTF-8 is read line by line.\n"
    "A drawn font ends at its first Ctrl-Z, as for dotasm; glyphs after it (fonts\n"
    "joined with cat) are warned about.\n"
    "\n"
    "Options:\n"
    "  -o, --output=FILE    write FILE (a temporary file beside it, then renamed)\n"
    "      --format=NAME    read SOURCE as NAME: psf, fontx, hex, raw (8x8 ROM\n"
    "                       dumps, leftmost dot in the most significant bit),\n"
    "                       ank (ANK8H.FNT), drawn, freetype, bdf, pcf, fnt, fon,\n"
    "                       ttf, otf, otb\n"
    "      --codes=LIST     the codes to write, as 20-7E,A1-DF (the default)\n"
    "      --all            the codes 00-FF\n"
    "      --kana=FORM      half (the default): katakana from U+FF61-U+FF9F;\n"
    "                       full: from their full-width forms\n"
    "      --missing=WHAT   blank (the default): a code the font lacks gets a\n"
    "                       blank glyph, so the table stays indexed by code;\n"
    "                       skip: it is left out\n"
    "      --offset=X,Y     move every glyph X dots right and Y dots down\n"
    "      --crop           drop the dots that fall outside the 8x8 cell\n"
    "      --bit-order=ORDER, --layout=AXIS, --invert\n"
    "                       with --format=raw: the dump's bytes as dotfont export\n"
    "                       writes them (msb and rows by default)\n"
    "      --help           show this help\n"
    "\n"
    "Fonts without a Unicode map are read by their own byte codes, past 0x7F only\n"
    "where they say they are JIS X 0201 (a BDF or PCF registry or XLFD name of\n"
    "JISX0201, a Windows font of code page 932); FONTX2 and raw dumps are taken\n"
    "as JIS X 0201. ANK8H.FNT and drawn fonts keep their glyphs in their order\n"
    "unless --codes or --all is given.\n"
    "Exit status: 0 written, 1 written with warnings, 2 nothing written (usage\n"
    "error, unreadable or broken SOURCE, a glyph that does not fit).\n");

// Filled by parse_options from the command line, or left at its defaults by import_drawn_font,
// which sets only the sources. A changed default therefore also changes what callers of
// import_drawn_font get.
struct import_options {
    std::vector<std::string> sources;
    std::string output = "-";
    // Empty unless --format is given; import_font then detects the format of each source
    // separately, so sources of different formats can be mixed in one run.
    std::optional<font_format> format;
    placement_options placement;
    byte_layout raw_layout = rom_layout;
    // Needed because raw_layout alone cannot tell an option that was given with its default value
    // from one that was not given.
    bool raw_layout_given = false;
};

// Each name here needs a branch in take_option: a name that matches none there falls through to
// the empty return and is accepted without any effect.
constexpr std::array<option_rule, 11> import_option_rules = {{{"output", 'o', true},
                                                              {"bit-order", 0, true},
                                                              {"layout", 0, true},
                                                              {"invert", 0, false},
                                                              {"format", 0, true},
                                                              {"codes", 0, true},
                                                              {"all", 0, false},
                                                              {"kana", 0, true},
                                                              {"missing", 0, true},
                                                              {"offset", 0, true},
                                                              {"crop", 0, false}}};

constexpr command_syntax import_syntax = {"import", import_help, import_option_rules};

// Past 7 dots either way a glyph is out of the cell; the bound keeps the
// numbers far from overflowing when they are added to positions.
constexpr int largest_offset = 63;

// "X,Y", each a whole number of dots within the largest offset either way.
bool parse_offset(std::string_view text, int &x, int &y)
{
    // The split is at the first comma, so "0,1" gives x = 0 and y = 1, while "1,2,3" hands "2,3"
    // to the second parse_number. X is parsed before Y, so x may already be changed when Y is
    // refused; take_option turns that into a usage error.
    std::size_t comma = text.find(',');
    return comma != std::string_view::npos &&
           parse_number(text.substr(0, comma), -largest_offset, largest_offset, x) &&
           parse_number(text.substr(comma + 1), -largest_offset, largest_offset, y);
}

// One option into `options`; the usage error it makes, or empty.
std::string take_option(std::string_view name, std::string_view value, import_options &options)
{
    placement_options &placement = options.placement;
    // Or-ed with the earlier value so that a later option of another kind does not clear it.
    options.raw_layout_given = options.raw_layout_given || is_layout_option(name);
    // Several conditions do the work themselves: parse_code_list, parse_offset and the format
    // assignment store the value while being tested. With a good value the condition is false, no
    // later branch matches the name, and the chain ends at the empty return. For kana and missing
    // the branch that refuses bad values must stay ahead of the one that stores, which takes
    // anything but "full" as half and anything but "skip" as blank.
    if (name == "output")
        options.output = value;
    else if (name == "format" && !(options.format = format_named(value)))
        return format_text(_("unknown format '%s' (one of %s)"), {value, format_names()});
    else if (name == "codes" && !parse_code_list(value, placement.codes))
        return _("--codes takes hexadecimal codes and ranges, as 20-7E,A1-DF");
    else if (name == "all")
        parse_code_list("00-FF", placement.codes);
    else if (name == "kana" && value != "half" && value != "full")
        return _("--kana is half or full");
    else if (name == "kana")
        placement.kana = value == "full" ? kana_form::full_width : kana_form::half_width;
    else if (name == "missing" && value != "blank" && value != "skip")
        return _("--missing is blank or skip");
    else if (name == "missing")
        placement.skip_missing = value == "skip";
    else if (name == "offset" && !parse_offset(value, placement.offset_x, placement.offset_y))
        return format_text(_("--offset takes X,Y in dots from -%s to %s, as 0,1, not '%s'"),
                           {std::to_string(largest_offset), std::to_string(largest_offset), value});
    else if (name == "crop")
        placement.crop = true;
    else if (is_layout_option(name))
        return take_layout_option(name, value, options.raw_layout);
    // Empty means accepted, whether a branch stored the value or a condition above did so while
    // being tested.
    return {};
}

// The options into `options`; a status to exit with when the run ends here.
std::optional<int> parse_options(int argc, char **argv, import_options &options)
{
    // The callback gets a null option for an operand, which becomes one more source. Both of its
    // returns must have the same type, std::string, for the lambda's return type to be deduced.
    if (std::optional<int> status = read_command_line(argc, argv, import_syntax, [&](auto option, auto value) {
            if (option)
                return take_option(option->long_name, value, options);
            options.sources.emplace_back(value);
            return std::string();
        }))
        return status;
    // This check and the next wait until the whole command line is read, so the order of the
    // options does not matter: --invert may come before --format=raw.
    if (options.sources.empty())
        return usage_error(import_syntax.subcommand, _("no SOURCE given"));
    // An optional without a value compares unequal to raw, so a layout option is refused when
    // --format is absent as well as when it names another format.
    if (options.raw_layout_given && options.format != font_format::raw)
        return usage_error(import_syntax.subcommand, _("--bit-order, --layout and --invert are for --format=raw"));
    return std::nullopt;
}

// "FILE: error: MESSAGE", as a compiler names a file it cannot take.
int source_error(const std::string &source, const std::string &message)
{
    // Opens and closes standard error for this one message, and returns the status so that
    // import_font can report and leave in one statement.
    text_output err;
    text_open(err, 2);
    write_message(err, {source}, message_severity::error, message);
    text_close(err);
    return exit_trouble;
}

// A font read, the glyphs placed from it, and the codes it gave.
struct imported_font {
    // import_as_drawn sets the source, and import_font fills font and then placed. Only
    // first_glyph_of_each_code adds to given, so with a single source it stays empty.
    std::string source;
    bitmap_font font;
    placed_font placed;
    std::vector<int> given;
};

// "; WHY", for the text of a missing code or a note; empty without a reason.
std::string reason(const std::string &why)
{
    // The result is appended to a finished message, so an empty reason leaves that message as it
    // was.
    return why.empty() ? why : format_text(_("; %s"), {why});
}

// The readers' warnings, the missing codes and, from several sources, the
// codes each gave; whether there were warnings.
bool report_warnings(const import_options &options, const std::vector<imported_font> &fonts,
                     const placed_font &placed)
{
    text_output err;
    text_open(err, 2);
    // Missing codes count as a warning even when blanks are written for them. The result decides
    // between exit_reported and exit_clean; the notes on what each source gave do not affect it.
    bool warned = !placed.missing.empty();
    for (const imported_font &font : fonts) {
        for (const read_warning &warning : font.font.warnings)
            write_message(err, {font.source, warning.line}, message_severity::warning, warning.message, warning.name);
        warned = warned || !font.font.warnings.empty();
    }
    // With several sources, placed is the merged font, whose why_missing first_glyph_of_each_code
    // leaves unset. The reason is then empty here, and the notes below give each font's own
    // instead. The message is filed under the first source, although it speaks for all of them.
    if (!placed.missing.empty())
        write_message(err, {fonts.front().source}, message_severity::warning,
                      format_text(fonts.size() > 1 ? _("no glyph for %s in any SOURCE: %s") : _("no glyph for %s: %s"),
                                  {code_ranges(placed.missing),
                                   options.placement.skip_missing ? _("left out") : _("written blank")}) +
                          reason(placed.why_missing),
                      "missing-glyph");
    // The size test is part of the loop condition, so a single source gets no note.
    for (std::size_t i = 0; fonts.size() > 1 && i < fonts.size(); i++) {
        const std::vector<int> &given = fonts[i].given;
        write_message(err, {fonts[i].source}, message_severity::note,
                      (given.empty() ? std::string(_("gave no glyph")) : format_text(_("gave %s"), {code_ranges(given)})) +
                          reason(fonts[i].placed.why_missing));
    }
    text_close(err);
    return warned;
}

// The font read from `source` and placed; a status to exit with when it
// cannot be.
std::optional<int> import_font(const import_options &options, const placement_options &placement,
                               imported_font &imported)
{
    // The steps are read, detect, decode and place, each relying on the one before. The first that
    // fails reports its message here, so the caller only has to pass the status on.
    const std::string &source = imported.source;
    import_source file;
    std::string error;
    // A source that cannot be read goes to file_error, any other failure to source_error; both end
    // with exit_trouble.
    if (source_status status = read_import_source(source, file, error); status != source_status::read) {
        if (status != source_status::unreadable)
            return source_error(source, error);
        file_error(source, error);
        return exit_trouble;
    }
    // A format named by the user wins, and the content is then not examined by detect_format.
    std::optional<font_format> format = options.format ? options.format : detect_format(file.bytes);
    if (!format)
        return source_error(source, _("not a font format that import knows from its content (--format=raw reads an 8x8 "
                                      "ROM dump)"));
    // Must be set before the read below: read_source_as is not given the placement, so the font is
    // the only way the wanted codes reach it.
    imported.font.wanted = codes_looked_up(placement);
    // The short circuit keeps place_glyphs from running on a font that was not read. Either call
    // leaves its reason in error.
    if (!read_source_as(*format, file, options.raw_layout, imported.font, error) ||
        !place_glyphs(imported.font, placement, imported.placed, error))
        return source_error(source, error);
    return std::nullopt;
}

// A font's glyph for `code`, or null.
const drawn_glyph *glyph_of(const imported_font &font, int code)
{
    // A linear search in which the first glyph with the code wins. The pointer leads into the
    // font's own glyphs, so it holds only while that vector is left unchanged.
    for (const drawn_glyph &glyph : font.placed.glyphs)
        if (glyph.code == code)
            return &glyph;
    return nullptr;
}

// Each code from the first font that has a glyph for it, the fonts placed
// with only the glyphs they have.
placed_font first_glyph_of_each_code(std::vector<imported_font> &fonts, const placement_options &placement)
{
    // For codes 41 and 42, with a first font that has only 41 and a second that has both, 41 comes
    // from the first and 42 from the second; their given lists become {41} and {42}. The second
    // font's 41 is not used. Glyphs come out in the order of the code list, not in that of the
    // fonts.
    placed_font merged;
    // No code list means the ANK set here, so merged fonts do not keep the order of any source.
    for (int code : placement.codes.empty() ? ank_codes() : placement.codes) {
        const drawn_glyph *found = nullptr;
        // Stops at the first font with a glyph, which makes the order of the sources their
        // priority.
        for (std::size_t i = 0; i < fonts.size() && !found; i++)
            if ((found = glyph_of(fonts[i], code)))
                fonts[i].given.push_back(code);
        // Recorded whether or not a blank follows, so that report_warnings can name the code in
        // both cases.
        if (!found)
            merged.missing.push_back(code);
        if (found || !placement.skip_missing)
            merged.glyphs.push_back(found ? *found : drawn_glyph{code, {}});
    }
    return merged;
}

// The drawn font that `options` make, the warnings on standard error: the
// exit status, and the font unless it is exit_trouble.
int import_as_drawn(const import_options &options, std::string &drawn)
{
    bool several = options.sources.size() > 1;
    placement_options placement = options.placement;
    // With several sources each font must be placed without blanks: a blank from the first font
    // would count as its glyph and hide the real one in the second. This is done on a copy,
    // because the merge below still needs the user's own choice from options.placement.
    placement.skip_missing = placement.skip_missing || several;
    std::vector<imported_font> fonts;
    for (const std::string &source : options.sources) {
        fonts.push_back({source, {}, {}, {}});
        // The first source that fails ends the whole run, with drawn left untouched, even if the
        // earlier sources were good.
        if (std::optional<int> status = import_font(options, placement, fonts.back()))
            return *status;
    }
    // A single font is used just as place_glyphs left it, without passing through the merge and
    // its code order.
    placed_font placed = several ? first_glyph_of_each_code(fonts, options.placement) : fonts.front().placed;
    bool warned = report_warnings(options, fonts, placed);
    drawn = write_drawn_font(placed.glyphs);
    return warned ? exit_reported : exit_clean;
}

} // namespace

int import_drawn_font(const std::string &source, std::string &drawn)
{
    // Works with the defaults and writes no file, so options.output goes unused; warnings still go
    // to standard error.
    import_options options;
    options.sources = {source};
    return import_as_drawn(options, drawn);
}

int run_import(int argc, char **argv)
{
    import_options options;
    if (std::optional<int> status = parse_options(argc, argv, options))
        return *status;
    std::string drawn, error;
    int status = import_as_drawn(options, drawn);
    // Only exit_trouble stops here. After exit_reported the font is complete and is still written,
    // and the status returned at the end tells of the warnings.
    if (status == exit_trouble)
        return status;
    // Written only once every source is read and placed, so a broken source leaves the output
    // alone. A failed write replaces the status of the import with exit_trouble.
    if (!write_whole_file({options.output, output_kind::font_source, options.sources}, drawn, error)) {
        file_error(options.output, error);
        return exit_trouble;
    }
    return status;
}
