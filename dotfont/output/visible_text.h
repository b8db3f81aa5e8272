// SPDX-License-Identifier: MIT
// Text from a font file made safe to show: a control byte in it would move
// the cursor, or begin an escape sequence that recolours or retitles the
// terminal, so each is shown as its value, "<1b>", the form in which GCC
// shows the bytes it escapes. Shift-JIS stays whole, as no trail byte is a
// control byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What happens to a tab: a quoted source line keeps it, as its caret line
// does; anywhere else it would only look like spaces.
enum class tab_shown { escaped, kept };

// The columns of an escaped byte: '<', two digits, '>'.
inline constexpr std::size_t escaped_byte_width = 4;

// 0x00-0x1F and DEL.
inline bool is_control_byte(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

// Whether `text` holds a byte that is escaped.
bool has_escaped(std::string_view text, tab_shown tabs = tab_shown::escaped);

// Appends `text` to `to`, each control byte escaped.
void append_visible(std::string &to, std::string_view text, tab_shown tabs = tab_shown::escaped);

// `text` itself when nothing in it is escaped, else `escaped`, which then
// holds it as append_visible gives it.
std::string_view visible_text(std::string_view text, std::string &escaped, tab_shown tabs = tab_shown::escaped);
