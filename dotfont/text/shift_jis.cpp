// SPDX-License-Identifier: MIT
// Naming characters in messages.
#include "text/shift_jis.h"

#include "text/hex_digits.h"
#include "text/translation.h"

// Chooses a message's wording by the character's size and first byte: two bytes are quoted
// together, control bytes are named or numbered, and single bytes from 0xA1 are called half-width.
std::string describe_char(std::string_view text, std::size_t at, std::size_t size, char_reference reference)
{
    bool definite = reference == char_reference::definite;
    // Read whatever the size, so `at` must lie inside `text`.
    auto byte = static_cast<unsigned char>(text[at]);
    // TRANSLATORS: a character of the font, quoted.
    const char *quoted = definite ? _("the '%s'") : _("'%s'");
    if (size == 2)
        return format_text(quoted, {text.substr(at, 2)});
    // With size 0 a printable byte is numbered too: 0x41 gives "byte 0x41".
    if (size == 0 || byte < 0x20 || byte == 0x7F) {
        if (byte == '\t')
            return definite ? _("the tab") : _("a tab");
        return format_text(definite ? _("the byte %s") : _("byte %s"), {hex_code(byte)});
    }
    if (byte >= 0xA1)
        return format_text(_("the half-width '%s'"), {text.substr(at, 1)});
    return format_text(quoted, {text.substr(at, 1)});
}
