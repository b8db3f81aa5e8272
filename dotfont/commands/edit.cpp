// SPDX-License-Identifier: MIT
// dotfont edit: draws a font source in the browser, glyph by glyph, with
// dotfont check's diagnostics beside it, and saves it changed only where
// the person drew.
#include "commands/subcommands.h"

#include "edit/edit_http.h"
#include "edit/edit_platform.h"
#include "commands/exit_status.h"
#include "edit/font_document.h"
#include "commands/command_line.h"
#include "output/messages.h"
#include "text/translation.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>

namespace {

// Prepares a font's bytes and an access token, then hands both to the local edit server, whose
// result becomes the exit status. The command line is gathered into edit_settings and checked as a
// whole before the disk is touched. The bytes come from the font file if it exists, and otherwise
// from new_font, which makes a blank font or imports the one given with --from. The session is
// started only when both bytes and token are ready, and serve_editor is called last.
constexpr const char *edit_help = N_(
    "Usage: dotfont edit [options] FONT\n"
    "Draw the font source FONT in the browser: the glyphs as a sheet, the chosen one\n"
    "as a large grid to click, drag or type on, dotfont check's diagnostics for the\n"
    "text as it is now, and a line of text set in the font. Saving changes only the\n"
    "bytes of the rows, headers and glyphs that changed; a file that changed on disk\n"
    "in the meantime is not overwritten.\n"
    "\n"
    "The page is served on 127.0.0.1 alone; its address, with the token that every\n"
    "request needs, is the first line of standard output. The editor runs until\n"
    "the page says quit, or Ctrl-C.\n"
    "\n"
    "When FONT does not exist, the editor starts with a blank glyph for each code\n"
    "of 20-7E and A1-DF, written at the first save.\n"
    "\n"
    "Options:\n"
    "      --from=SOURCE  start a new FONT from SOURCE, any font that dotfont import\n"
    "                     reads, with import's warnings\n"
    "      --port=N       listen on port N (default: one that the system chooses)\n"
    "      --no-open      do not open the page in the browser\n"
    "      --help         show this help and exit\n"
    "\n"
    "Exit status: 0 when the editor ends, 2 for a usage error or a FONT or SOURCE\n"
    "that cannot be read.\n");

constexpr std::array<option_rule, 3> edit_options = {{
    {"from", 0, true},
    {"port", 0, true},
    {"no-open", 0, false},
}};

constexpr command_syntax edit_syntax = {"edit", edit_help, edit_options};

struct edit_settings {
    std::string font;
    // Empty when --from was not given, which is how new_font chooses a blank font and how run_edit
    // detects --from on a file that exists.
    std::optional<std::string> from;
    // 0 stands for no --port given. A user cannot ask for it, since parse_port accepts 1 to 65535
    // only.
    int port = 0;
    bool open_browser = true;
};

// 256 bits from the system's random source, in hexadecimal.
bool random_token(std::string &hex)
{
    std::array<unsigned char, 32> bytes{};
    if (!system_random(bytes.data(), bytes.size()))
        return false;
    constexpr char digits[] = "0123456789abcdef";
    hex.clear();
    for (unsigned char byte : bytes) {
        // The high four bits go first, so 0x3A becomes "3a". Each byte gives exactly two digits,
        // leading zeros included, and 32 bytes give 64 characters.
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return true;
}

bool parse_port(std::string_view text, int &port)
{
    // from_chars skips no blanks and accepts no '+', and it reports a number too large for int as
    // an error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The end must be reached, or "8080x" would pass as 8080. 65536 and -1 do parse and are turned
    // away by the range, but by then `port` has been overwritten, so its value counts only when
    // this returns true.
    return error == std::errc{} && end == text.data() + text.size() && port >= 1 && port <= 65535;
}

// One option or operand into `settings`; the usage error it makes, or empty.
std::string take_argument(edit_settings &settings, const option_rule *option, std::string_view value, int &fonts)
{
    if (!option) {
        settings.font = value;
        // Counting instead of failing here lets parse tell no font from too many. With several
        // operands `font` holds the last one, but parse then ends the run.
        fonts++;
    } else if (option->long_name == "from") {
        // Copied into a string that the settings own, while `value` is only a view.
        settings.from = std::string(value);
    } else if (option->long_name == "port") {
        if (!parse_port(value, settings.port))
            return format_text(_("--port takes a port from 1 to 65535, not '%s'"), {value});
    } else { // --no-open
        settings.open_browser = false;
    }
    return {};
}

// A status to exit with when the run ends on the command line.
std::optional<int> parse(int argc, char **argv, edit_settings &settings)
{
    int fonts = 0;
    // The settings and the count are captured by reference, so they are filled in while the
    // command line is being read.
    if (std::optional<int> status = read_command_line(argc, argv, edit_syntax, [&](auto option, auto value) {
            return take_argument(settings, option, value, fonts);
        }))
        return status;
    if (fonts != 1)
        return usage_error(edit_syntax.subcommand, fonts == 0 ? _("no font source given") : _("one font source at a time"));
    // The parser delivers "-" as an ordinary operand, so it has to be refused here, before it
    // could be taken for a file name.
    if (settings.font == "-")
        return usage_error(edit_syntax.subcommand, _("the editor saves to a file: standard input cannot be edited"));
    return std::nullopt;
}

// The bytes of a new font: blank, or imported from --from.
int new_font(const edit_settings &settings, std::string &bytes)
{
    if (!settings.from) {
        bytes = blank_ank_font();
        return exit_clean;
    }
#ifdef DOTFONT_IMPORT
    // The status is passed on as it is; run_edit decides which values stop the run.
    return import_drawn_font(*settings.from, bytes);
#else
    return usage_error(edit_syntax.subcommand, _("--from needs import, which this dotfont is built without"));
#endif
}

} // namespace

int run_edit(int argc, char **argv)
{
    edit_settings settings;
    if (std::optional<int> status = parse(argc, argv, settings))
        return *status;
    bool exists = false;
    std::string bytes, error;
    if (!read_font_file(settings.font, exists, bytes, error)) {
        file_error(settings.font, error);
        return exit_trouble;
    }
    // This can be told only after the read, which sets `exists`. Ending here keeps --from from
    // replacing the content of a font that is already there.
    if (exists && settings.from)
        return usage_error(edit_syntax.subcommand, format_text(_("'%s' exists: --from starts a new font only"), {settings.font}));
    // Only exit_trouble ends the run. Any other status, such as exit_reported after an import with
    // warnings, still opens the editor.
    if (!exists && new_font(settings, bytes) == exit_trouble)
        return exit_trouble;
    edit_server server;
    // Without a token the server is not started at all, as requests are admitted by it.
    if (!random_token(server.token)) {
        file_error(_("random source"), _("the system gives no random bytes for the token"));
        return exit_trouble;
    }
    // `bytes` is moved from and must not be used after this. `exists` tells the session whether
    // its content came from a file on disk or is new.
    start_session(server.session, settings.font, std::move(bytes), exists);
    return serve_editor(server, settings.port, settings.open_browser);
}
