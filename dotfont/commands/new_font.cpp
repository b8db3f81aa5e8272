// SPDX-License-Identifier: MIT
// dotfont new: a blank font source to draw in, laid out as the bundled
// sample font.
#include "commands/subcommands.h"

#include "source/drawn_writer.h"
#include "import/glyph_placement.h"
#include "output/output_file.h"

#include "commands/exit_status.h"
#include "commands/command_line.h"
#include "output/messages.h"
#include "text/translation.h"

#include "platform.h"

#include <array>
#include <cerrno>
#include <optional>
#include <string>

namespace {

// xgettext:no-c-format
constexpr const char *new_help = N_(
    "Usage: dotfont new [--codes=LIST] FONT\n"
    "Writes FONT, a font source to draw in: a header and eight rows of '%2$s' for\n"
    "each code, in Shift-JIS with CR LF, as the bundled sample font is laid out. An\n"
    "existing FONT is left as it is.\n"
    "\n"
    "  --codes=LIST  the codes, as 20-7E,A1-DF (the default, the ANK set)\n"
    "  --help        show this help and exit\n");

// As the only rule, it lets the callback in run_new take any option it is handed for --codes
// without looking at the name.
constexpr std::array<option_rule, 1> new_option_rules = {{{"codes", 0, true}}};

constexpr command_syntax new_syntax = {"new", new_help, new_option_rules};

} // namespace

int run_new(int argc, char **argv)
{
    // Starts as the default set, which stays in use unless --codes is given.
    std::vector<int> codes = ank_codes();
    std::string font;
    int fonts = 0;
    // An empty string from the callback means go on. Operands are counted rather than refused at
    // once, so that none and too many can be told apart after the whole line is read.
    if (std::optional<int> status = read_command_line(argc, argv, new_syntax, [&](auto option, auto value) {
            if (option) // --codes
                return std::string(parse_code_list(value, codes) ? ""
                                                                  : _("--codes takes hexadecimal codes and ranges, as 20-7E,A1-DF"));
            font = value;
            fonts++;
            return std::string();
        }))
        return *status;
    if (fonts != 1)
        return usage_error(new_syntax.subcommand, fonts == 0 ? _("no FONT given") : _("one FONT only"));
    // Refused before the existence check, which would otherwise take "-" for a path.
    if (font == "-") {
        file_error(font, _("a new font is a file: give its name"));
        return exit_trouble;
    }
    // Only ENOENT lets the run go on: a file that opens, or one that fails to open for another
    // reason such as missing permission, stops it. The order of the tests matters, since errno
    // means something only after a failed open.
    if (int existing = platform_open_font_source(font.c_str()); existing >= 0 || errno != ENOENT) {
        // There is a descriptor to close only when the open succeeded.
        if (existing >= 0)
            platform_close(existing);
        file_error(font, _("exists already: nothing written"));
        return exit_trouble;
    }
    std::string error;
    if (!write_whole_file({font, output_kind::font_source, {}}, write_blank_font(codes), error)) {
        file_error(font, error);
        return exit_trouble;
    }
    return exit_clean;
}
