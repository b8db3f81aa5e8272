// SPDX-License-Identifier: MIT
// dotfont list: the glyphs that dotasm writes to ANK8H.FNT, one a line:
// the glyph's position, its header line and its eight row bytes.
#include "commands/exit_status.h"
#include "source/font_source.h"
#include "commands/command_line.h"
#include "platform.h"
#include "source/source_file.h"
#include "commands/subcommands.h"
#include "output/text_output.h"
#include "output/messages.h"
#include "output/visible_text.h"
#include "text/hex_digits.h"

#include <cerrno>
#include <optional>
#include <string>

namespace {

constexpr std::string_view list_help =
    "Usage: dotfont list FONT\n"
    "List the glyphs that dotasm writes for the font source FONT (\"-\" for\n"
    "standard input), in the order of ANK8H.FNT, one a line: the position from 0,\n"
    "the header line as read and the eight row bytes in hexadecimal, top row first.\n"
    "A control byte in a header is shown as its value in hexadecimal: <1b>.\n"
    "\n"
    "  --help  show this help and exit\n";

constexpr command_syntax list_syntax = {"list", list_help, {}};

// The glyph's line, a control byte in its header shown escaped.
std::string glyph_entry(std::size_t position, const font_glyph &glyph)
{
    std::string entry = std::to_string(position) + " ";
    append_visible(entry, glyph.text[0]);
    for (std::uint8_t row : glyph.rows)
        entry += " " + hex_digits(row);
    return entry + "\n";
}

// One glyph at a time, as dotasm reads them.
int list_font(const std::string &path)
{
    std::string error;
    int fd = open_source_file(path, error);
    if (fd < 0) {
        file_error(path, error);
        return exit_trouble;
    }
    font_source source;
    source_open(source, descriptor_source(fd));
    text_output out;
    text_open(out, 1);
    source_line line;
    std::size_t position = 0;
    read_result got;
    while ((got = read_source_line(source, line)) == read_result::line)
        if (source.glyph_completed)
            text_write(out, glyph_entry(position++, source.glyph));
    int read_errno = errno;
    close_source_file(source.in, fd);
    bool written = text_close(out);
    if (got == read_result::read_error) {
        file_error(path, platform_error_text(read_errno));
        return exit_trouble;
    }
    return written ? exit_clean : exit_trouble;
}

} // namespace

int run_list(int argc, char **argv)
{
    std::string font;
    int fonts = 0;
    if (std::optional<int> status = read_command_line(argc, argv, list_syntax, [&](auto, std::string_view operand) {
            font = operand; // --help is the only option
            fonts++;
            return std::string();
        }))
        return *status;
    if (fonts != 1)
        return usage_error(list_syntax.subcommand, fonts == 0 ? "no font source given" : "one font source only");
    return list_font(font);
}
