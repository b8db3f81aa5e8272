// SPDX-License-Identifier: MIT
// dotfont: tells the person drawing a font for dotasm what dotasm will make
// of it. `dotfont SUBCOMMAND [options] FILE...`; each subcommand is a file
// of its own.
#include "commands/exit_status.h"
#include "platform.h"
#include "commands/subcommands.h"
#include "commands/command_line.h"
#include "output/messages.h"
#include "text/translation.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char *main_help = N_(
    "Usage: dotfont SUBCOMMAND [options] FILE...\n"
    "Check, list, show, import and edit 8x8 font sources drawn for dotasm.\n"
    "\n"
    "Subcommands:\n"
    "  check   report what dotasm will silently get wrong in font sources\n"
    "  list    list the glyphs that dotasm writes, with their row bytes\n"
    "  show    draw the glyphs in the terminal, or a text set in the font\n"
    "  sheet   draw the glyphs as a PNG glyph sheet, with a text set in the font\n"
    "  import  write a font source from another bitmap font or from ANK8H.FNT\n"
    "  export  write the glyphs as C, a ROM image, GNU as, BDF, PSF or .hex\n"
    "  new     write a blank font source to draw in\n"
    "  diff    draw the glyphs in which two fonts differ, side by side\n"
    "  edit    draw a font source in the browser, with check's diagnostics beside it\n"
    "  help    show this help, or a subcommand's: dotfont help SUBCOMMAND\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "dotfont SUBCOMMAND --help shows the options of a subcommand.\n");

constexpr std::string_view version_text = "dotfont " DOTFONT_VERSION "\n";

struct subcommand {
    std::string_view name;
    int (*run)(int argc, char **argv); // null where this build is without it
};

#ifdef DOTFONT_IMPORT
#define DOTFONT_WITH_IMPORT(run) run
#else
#define DOTFONT_WITH_IMPORT(run) nullptr
#endif

constexpr std::array<subcommand, 9> subcommands = {{
    {"check", run_check},
    {"list", run_list},
    {"show", run_show},
    {"sheet", run_sheet},
    {"edit", run_edit},
    {"import", DOTFONT_WITH_IMPORT(run_import)},
    {"export", DOTFONT_WITH_IMPORT(run_export)},
    {"new", DOTFONT_WITH_IMPORT(run_new)},
    {"diff", DOTFONT_WITH_IMPORT(run_diff)},
}};

int run_subcommand(std::string_view name, int argc, char **argv)
{
    for (const subcommand &known : subcommands) {
        if (known.name != name)
            continue;
        if (!known.run)
            return usage_error({}, format_text(_("this dotfont is built without %s, which needs FreeType and zlib"),
                                               {name}));
        return known.run(argc, argv);
    }
    return usage_error({}, format_text(_("'%s' is not a subcommand"), {name}));
}

// dotfont help [SUBCOMMAND]
int run_help(int argc, char **argv)
{
    if (argc < 2)
        return print_help(_(main_help));
    char help_option[] = "--help";
    char *help_argv[] = {argv[1], help_option, nullptr};
    return run_subcommand(argv[1], 2, help_argv);
}

// The command line as the subcommands read it: the platform's way of
// asking for help as --help, and the wildcards of every operand after the
// subcommand expanded where the platform leaves that to the program.
std::vector<std::string> command_words(const std::vector<platform_argument> &arguments)
{
    std::vector<std::string> words;
    for (std::size_t i = 0; i < arguments.size(); i++) {
        const std::string &word = arguments[i].path;
        if (platform_is_help_request(word))
            words.push_back("--help");
        else if (i >= 2 && !word.starts_with('-'))
            std::ranges::copy(platform_expand_wildcards(word), std::back_inserter(words));
        else
            words.push_back(word);
    }
    return words;
}

} // namespace

int main(int argc, char **argv)
{
    std::set_new_handler(out_of_memory);
    platform_start();
    start_translation();
    // The arguments as the platform layer gives them: on Windows from the
    // wide command line as UTF-8, which holds any file name and text where
    // argv holds only the ANSI code page.
    std::vector<std::string> words = command_words(platform_arguments(argc, argv));
    std::vector<char *> utf8_argv;
    for (std::string &word : words)
        utf8_argv.push_back(word.data());
    utf8_argv.push_back(nullptr);
    argc = static_cast<int>(words.size());
    argv = utf8_argv.data();
    if (argc < 2)
        return usage_error({}, _("a subcommand is needed: dotfont SUBCOMMAND [options] FILE..."));
    std::string_view first = argv[1];
    if (first == "--help" || first == "help")
        return run_help(argc - 1, argv + 1);
    if (first == "--version")
        return print_help(version_text);
    return run_subcommand(first, argc - 1, argv + 1);
}
