// SPDX-License-Identifier: MIT
// dotfont list: the glyphs that dotasm writes to ANK8H.FNT, one a line:
// the glyph's position, its header line and its eight row bytes.
#include "commands/exit_status.h"
#include "source/read_drawn_source.h"
#include "commands/command_line.h"
#include "commands/subcommands.h"
#include "output/text_output.h"
#include "output/messages.h"
#include "text/translation.h"
#include "output/visible_text.h"
#include "text/hex_digits.h"

#include <optional>
#include <string>

namespace {

constexpr const char *list_help = N_(
    "Usage: dotfont list FONT\n"
    "List the glyphs that dotasm writes for the font source FONT (\"-\" for\n"
    "standard input), in the order of ANK8H.FNT, one a line: the position from 0,\n"
    "the header line as read and the eight row bytes in hexadecimal, top row first.\n"
    "A control byte in a header is shown as its value in hexadecimal: <1b>.\n"
    "\n"
    "  --help  show this help and exit\n");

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

struct list_reader {
    text_output &out;
    std::size_t position = 0;
    void glyph(const font_glyph &glyph) { text_write(out, glyph_entry(position++, glyph)); }
};

// One glyph at a time, as dotasm reads them.
int list_font(const std::string &path)
{
    text_output out;
    text_open(out, 1);
    list_reader reader{out};
    std::string error;
    reading_end end = read_drawn_file(path, reader, error);
    bool written = text_close(out);
    if (end == reading_end::failed) {
        file_error(path, error);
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
        return usage_error(list_syntax.subcommand, fonts == 0 ? _("no font source given") : _("one font source only"));
    return list_font(font);
}
