// dotfont import: a font source for dotasm from an existing bitmap font, or
// from ANK8H.FNT, or from a drawn font in another encoding.
#include "subcommands.h"

#include "drawn_writer.h"
#include "font_format.h"
#include "font_readers.h"
#include "glyph_placement.h"
#include "import_source.h"
#include "output_file.h"

#include <cstdio>
#include <getopt.h>
#include <optional>
#include <string>

namespace {

// The exit statuses of run_import. parse_options hands one back early through its optional, and
// the higher value wins: a run that printed warnings and then fails to write returns 2, not 1.
constexpr int status_clean = 0, status_reported = 1, status_failed = 2;

// Printed to standard output by --help alone; usage errors only point to it. The two quoted dots
// are spelled as UTF-8 bytes in hex escapes. Such an escape runs on through any hexadecimal digit
// after it, so the character that follows the last one must not be one; here it is a quote.
constexpr const char *import_help =
    "Usage: dotfont import [options] SOURCE\n"
    "Writes a font source for dotasm (Shift-JIS, CR LF, ':' and the code, eight rows\n"
    "of '\xEF\xBC\xA0' and '\xE3\x80\x80') from an existing font, to standard output or FILE.\n"
    "\n"
    "SOURCE is found from its content: PSF 1 and 2 (.psf, .psf.gz), BDF, PCF\n"
    "(.pcf.gz), Windows FNT and FON, the bitmap strikes of TrueType, OpenType and\n"
    "OTB fonts, FONTX2, GNU Unifont .hex, ANK8H.FNT, or a drawn font in UTF-8,\n"
    "UTF-16 or Shift-JIS with '@' or '#' for dots and '.' or spaces for clear cells.\n"
    "\n"
    "Options:\n"
    "  -o, --output=FILE    write FILE (a temporary file beside it, then renamed)\n"
    "      --format=NAME    read SOURCE as NAME: psf, fontx, hex, raw (8x8 ROM dumps,\n"
    "                       leftmost dot in the most significant bit), ank\n"
    "                       (ANK8H.FNT), drawn, bdf, pcf, fnt, fon, ttf, otf, otb\n"
    "      --codes=LIST     the codes to write, as 20-7E,A1-DF (the default)\n"
    "      --all            the codes 00-FF\n"
    "      --kana=FORM      half (the default): katakana from U+FF61-U+FF9F;\n"
    "                       full: from their full-width forms\n"
    "      --missing=WHAT   blank (the default): a code the font lacks gets a blank\n"
    "                       glyph, so the table stays indexed by code; skip: left out\n"
    "      --offset=X,Y     move every glyph X dots right and Y dots down\n"
    "      --crop           drop the dots that fall outside the 8x8 cell\n"
    "      --help           show this help\n"
    "\n"
    "Fonts without a Unicode map are read by their own byte codes. ANK8H.FNT and\n"
    "drawn fonts keep their glyphs in their order unless --codes or --all is given.\n"
    "Exit status: 0 written, 1 written with warnings, 2 nothing written (usage\n"
    "error, unreadable or broken SOURCE, a glyph that does not fit).\n";

// What the command line settles before SOURCE is opened. An empty `format` means that
// detect_format decides from the content, and an empty `placement.codes` leaves the choice of
// codes to place_glyphs.
struct import_options {
    std::string source;
    std::string output = "-";
    std::optional<font_format> format;
    placement_options placement;
};

// Returns the status as well as printing, so that a caller can report and leave in one statement.
int usage_error(const std::string &message)
{
    std::fprintf(stderr, "dotfont import: %s\nTry 'dotfont import --help'.\n", message.c_str());
    return status_failed;
}

// Takes two signed decimal numbers, each from -63 to 63. `x` and `y` may already be overwritten
// when it returns false, so the caller must not go on with them.
bool parse_offset(const char *text, int &x, int &y)
{
    char end = '\0';
    // The trailing %c catches leftover text: "0,1" converts two items and passes, while "0,1z"
    // converts three and is refused. The range is tested only after both numbers are known to be
    // set.
    return std::sscanf(text, "%d,%d%c", &x, &y, &end) == 2 && x > -64 && x < 64 && y > -64 && y < 64;
}

// The options into `options`; a status to exit with when the run ends here.
std::optional<int> parse_options(int argc, char **argv, import_options &options)
{
    // Numbered from 256 up so that no long option shares a value with a short option's character
    // or with the '?' that getopt_long returns for an error.
    enum { opt_format = 256, opt_codes, opt_all, opt_kana, opt_missing, opt_offset, opt_crop, opt_help };
    static const option long_options[] = {
        {"output", required_argument, nullptr, 'o'},  {"format", required_argument, nullptr, opt_format},
        {"codes", required_argument, nullptr, opt_codes}, {"all", no_argument, nullptr, opt_all},
        {"kana", required_argument, nullptr, opt_kana}, {"missing", required_argument, nullptr, opt_missing},
        {"offset", required_argument, nullptr, opt_offset}, {"crop", no_argument, nullptr, opt_crop},
        {"help", no_argument, nullptr, opt_help},       {nullptr, 0, nullptr, 0}};
    placement_options &placement = options.placement;
    // getopt's own messages are turned off because usage_error prints them in this command's form.
    opterr = 0;
    // getopt keeps its position in a global, so scanning is set back to the first argument in case
    // options were parsed earlier in the process.
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, "o:", long_options, nullptr)) != -1;) {
        // optarg is null for the options without a value, and a std::string must not be built from
        // null.
        std::string value = optarg ? optarg : "";
        switch (c) {
        case 'o': options.output = value; break;
        case opt_format:
            // The assignment is meant: an unknown name gives an empty optional, which tests false
            // and ends the run before SOURCE is read.
            if (!(options.format = format_named(value)))
                return usage_error("unknown format '" + value + "' (one of " + std::string(format_names) + ")");
            break;
        case opt_codes:
            if (!parse_code_list(value, placement.codes))
                return usage_error("--codes takes hexadecimal codes and ranges, as 20-7E,A1-DF");
            break;
        // Goes through the same list as --codes. Filling it also changes how a drawn font or
        // ANK8H.FNT is treated: with codes chosen, place_glyphs looks each one up instead of
        // keeping the table in its own order.
        case opt_all: parse_code_list("00-FF", placement.codes); break;
        case opt_kana:
            if (value != "half" && value != "full")
                return usage_error("--kana is half or full");
            placement.kana = value == "full" ? kana_form::full_width : kana_form::half_width;
            break;
        case opt_missing:
            if (value != "blank" && value != "skip")
                return usage_error("--missing is blank or skip");
            placement.skip_missing = value == "skip";
            break;
        case opt_offset:
            if (!parse_offset(value.c_str(), placement.offset_x, placement.offset_y))
                return usage_error("--offset takes X,Y in dots, as 0,1");
            break;
        case opt_crop: placement.crop = true; break;
        // Ends the run at once, so whatever follows --help is not looked at, while an error in an
        // option before it is reported first.
        case opt_help: std::fputs(import_help, stdout); return status_clean;
        default:
            return usage_error(optopt ? "unknown option or missing value: -" + std::string(1, static_cast<char>(optopt))
                                      : "unknown option or missing value: " + std::string(argv[optind - 1]));
        }
    }
    // After the loop optind stands at the first argument that is no option, so the difference is
    // the number of sources: 0 and 2 or more get their own messages.
    if (argc - optind != 1)
        return usage_error(argc - optind == 0 ? "no SOURCE given" : "one SOURCE at a time");
    options.source = argv[optind];
    return std::nullopt;
}

// Hands the whole file to the one reader for `format`. The switch has no default, so a compiler
// that warns about unhandled enumerators points here when a format is added.
bool read_font(font_format format, std::string_view bytes, bitmap_font &font, std::string &error)
{
    switch (format) {
    case font_format::psf: return read_psf(bytes, font, error);
    case font_format::fontx: return read_fontx(bytes, font, error);
    case font_format::hex: return read_hex(bytes, font, error);
    case font_format::raw: return read_raw(bytes, font, error);
    case font_format::ank_fnt: return read_ank_fnt(bytes, font, error);
    case font_format::drawn_text: return read_drawn_text(bytes, font, error);
    case font_format::freetype: return read_freetype(bytes, font, error);
    }
    // Reached only by a value that is none of the enumerators; `error` is left as it was.
    return false;
}

int source_error(const import_options &options, const std::string &message)
{
    std::fprintf(stderr, "%s: error: %s\n", options.source.c_str(), message.c_str());
    return status_failed;
}

// Returns whether anything was printed, which becomes exit status 1. Missing codes count even with
// --missing=skip, since the user's choice changes only the wording.
bool report_warnings(const import_options &options, const bitmap_font &font, const placed_font &placed)
{
    for (const read_warning &warning : font.warnings)
        std::fprintf(stderr, "%s:%ld: warning: %s [-W%s]\n", options.source.c_str(), warning.line,
                     warning.message.c_str(), warning.name.c_str());
    if (!placed.missing.empty())
        std::fprintf(stderr, "%s: warning: no glyph for %s: %s [-Wmissing-glyph]\n", options.source.c_str(),
                     code_ranges(placed.missing).c_str(),
                     options.placement.skip_missing ? "left out" : "written blank");
    return !font.warnings.empty() || !placed.missing.empty();
}

} // namespace

// Each step needs the result of the one before and stops the run when it fails. Writing comes
// last, so a source that cannot be read or a glyph that does not fit leaves the output untouched.
int run_import(int argc, char **argv)
{
    import_options options;
    if (std::optional<int> status = parse_options(argc, argv, options))
        return *status;
    std::string bytes, error;
    if (!read_import_source(options.source.c_str(), bytes, error))
        return source_error(options, "cannot read it: " + error);
    // A format named by the user is not checked against the content; detection runs only without
    // one.
    std::optional<font_format> format = options.format ? options.format : detect_format(bytes);
    if (!format)
        return source_error(options, "not a font format that import knows from its content "
                                     "(--format=raw reads an 8x8 ROM dump)");
    bitmap_font font;
    if (!read_font(*format, bytes, font, error))
        return source_error(options, error);
    placed_font placed;
    if (!place_glyphs(font, options.placement, placed, error))
        return source_error(options, error);
    // Reported before the write, so the warnings appear even when the write then fails.
    bool warned = report_warnings(options, font, placed);
    if (!write_whole_file(options.output, write_drawn_font(placed.glyphs), error)) {
        std::fprintf(stderr, "%s: error: cannot write it: %s\n", options.output.c_str(), error.c_str());
        return status_failed;
    }
    return warned ? status_reported : status_clean;
}
