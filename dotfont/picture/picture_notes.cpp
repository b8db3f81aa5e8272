// SPDX-License-Identifier: MIT
// Notes and warnings beside a picture of a font.
#include "picture/picture_notes.h"

#include "output/messages.h"
#include "platform.h"
#include "text/hex_digits.h"
#include "output/visible_text.h"

#include <string>

void note_dropped(text_output &err, std::string_view file, const dropped_glyph &dropped)
{
    std::string first_text;
    append_visible(first_text, dropped.first_text);
    put_message_head(err, {file, dropped.first_line, 1}, message_severity::note);
    text_write(err, "'" + first_text + "' is not shown: dotasm drops it (" + std::to_string(dropped.lines_read) +
                        " of its 9 lines came before ");
    if (dropped.reason == drop_reason::header_came)
        text_write(err, "the header on line " + std::to_string(dropped.next_header_line) + ")\n");
    else
        text_write(err, "the end of the input)\n");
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
    const std::string box = ": an empty box stands for it\n";
    put_message_head(err, {file}, message_severity::warning);
    if (character.code_point == not_a_character) {
        text_write(err, "byte " + hex_code(static_cast<unsigned char>(character.utf8[0])) + " of the text is not UTF-8" +
                            box);
        return;
    }
    text_write(err, "'");
    text_write_name(err, platform_text_of_utf8(character.utf8));
    if (character.code < 0)
        text_write(err, "' (U+" + hex_digits(static_cast<std::uint32_t>(character.code_point), 4) +
                            ") has no code on the device, which shows ASCII and half-width katakana" + box);
    else
        text_write(err, "' needs the glyph ':" + hex_digits(static_cast<std::uint32_t>(character.code)) +
                            "', which the font lacks" + box);
}
