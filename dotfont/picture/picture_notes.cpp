// SPDX-License-Identifier: MIT
// Notes and warnings beside a picture of a font.
#include "picture/picture_notes.h"

#include "output/messages.h"
#include "platform.h"
#include "text/hex_digits.h"
#include "output/visible_text.h"
#include "text/translation.h"

#include <string>

// Builds one diagnostic in two steps, the head with its position and then the sentence; the
// position is the glyph's first line, at column 1.
void note_dropped(text_output &err, std::string_view file, const dropped_glyph &dropped)
{
    std::string first_text;
    // The glyph's text comes from the font, so its control bytes are escaped before they can reach
    // a terminal: a byte 0x1B in it is shown as "<1b>".
    append_visible(first_text, dropped.first_text);
    put_message_head(err, {file, dropped.first_line, 1}, message_severity::note);
    // The line number is used only when a header cut the glyph short; at the end of the input
    // there is no next header to name.
    std::string before = dropped.reason == drop_reason::header_came
                             ? format_text(_("the header on line %s"), {std::to_string(dropped.next_header_line)})
                             : std::string(_("the end of the input"));
    text_write(err, format_text(_("'%s' is not shown: dotasm drops it (%s of its 9 lines came before %s)"),
                                {first_text, std::to_string(dropped.lines_read), before}) +
                        "\n");
}

void note(text_output &err, std::string_view file, std::string_view message)
{
    write_message(err, {file}, message_severity::note, message);
}

void warn(text_output &err, std::string_view file, std::string_view message)
{
    write_message(err, {file}, message_severity::warning, message);
}

// The character is written as given, in the locale's character set.
void warn_missing_character(text_output &err, std::string_view file, const text_character &character)
{
    put_message_head(err, {file}, message_severity::warning);
    // Tested before the code, since a byte that is not UTF-8 has no code point that the messages
    // below could name.
    if (character.code_point == not_a_character) {
        // The cast keeps a byte such as 0xE9 at 233, where a signed char would hold -23.
        text_write(err, format_text(_("byte %s of the text is not UTF-8: an empty box stands for it"),
                                    {hex_code(static_cast<unsigned char>(character.utf8[0]))}) +
                            "\n");
        return;
    }
    text_write(err, "'");
    // The character cannot be joined to the text around it: where the output is converted, a
    // non-ASCII name is written past the conversion. text_write_name flushes the buffer first in
    // that case, so the opening quote still comes before it.
    text_write_name(err, platform_text_of_utf8(character.utf8));
    // TRANSLATORS: these two follow the character of the text, quoted with its opening "'".
    if (character.code < 0)
        text_write(err, format_text(_("' (U+%s) has no code on the device, which shows ASCII and half-width katakana: an "
                                      "empty box stands for it"),
                                    {hex_digits(static_cast<std::uint32_t>(character.code_point), 4)}) +
                            "\n");
    else
        text_write(err, format_text(_("' needs the glyph ':%s', which the font lacks: an empty box stands for it"),
                                    {hex_digits(static_cast<std::uint32_t>(character.code))}) +
                            "\n");
}
