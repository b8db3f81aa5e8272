// SPDX-License-Identifier: MIT
// dotfont new: a blank font source to draw in, laid out as the bundled
// sample font.
#include "commands/subcommands.h"

#include "source/drawn_writer.h"
#include "import/glyph_placement.h"
#include "output/output_file.h"

#include "commands/exit_status.h"
#include "commands/options.h"
#include "commands/usage.h"

#include "platform.h"

#include <array>
#include <cerrno>
#include <string>

namespace {

constexpr std::string_view new_help =
    "Usage: dotfont new [--codes=LIST] FONT\n"
    "Writes FONT, a font source to draw in: a header and eight rows of '\x81\x40' for\n"
    "each code, in Shift-JIS with CR LF, as the bundled sample font is laid out. An\n"
    "existing FONT is left as it is.\n"
    "\n"
    "  --codes=LIST  the codes, as 20-7E,A1-DF (the default, the ANK set)\n"
    "  --help        show this help and exit\n";

constexpr std::array<option_rule, 2> new_option_rules = {{{"codes", 0, true}, {"help", 0, false}}};

} // namespace

int run_new(int argc, char **argv)
{
    option_parser parser = start_options(argc, argv);
    std::vector<int> codes = ank_codes();
    std::string font;
    int fonts = 0;
    for (parsed_arg arg; (arg = next_arg(parser, new_option_rules)).kind != arg_kind::done;) {
        if (arg.kind == arg_kind::error)
            return usage_error("new", arg.error);
        if (arg.kind == arg_kind::operand) {
            font = arg.value;
            fonts++;
        } else if (arg.option->long_name == "help") {
            return print_help(new_help);
        } else if (!parse_code_list(arg.value, codes)) {
            return usage_error("new", "--codes takes hexadecimal codes and ranges, as 20-7E,A1-DF");
        }
    }
    if (fonts != 1)
        return usage_error("new", fonts == 0 ? "no FONT given" : "one FONT only");
    if (font == "-") {
        file_error(font, "a new font is a file: give its name");
        return exit_trouble;
    }
    if (int existing = platform_open_font_source(font.c_str()); existing >= 0 || errno != ENOENT) {
        if (existing >= 0)
            platform_close(existing);
        file_error(font, "exists already: nothing written");
        return exit_trouble;
    }
    std::string error;
    if (!write_whole_file({font, output_kind::font_source, {}}, write_blank_font(codes), error)) {
        file_error(font, error);
        return exit_trouble;
    }
    return exit_clean;
}
