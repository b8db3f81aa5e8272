// SPDX-License-Identifier: MIT
// The encodings that drawn fonts come in from other systems, for import:
// UTF-16 in either byte order, with its byte-order mark or without; UTF-8,
// with a mark or without; Shift-JIS; and Shift-JIS with some lines in
// UTF-8, as an editor that writes UTF-8 leaves a file it changed in part.
// The text is decoded to UTF-8 by the platform layer.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

enum class utf16_order { none, little_endian, big_endian };

// The byte order of UTF-16 text: by its byte-order mark; without one, by
// where the NULs of its first characters fall, a font source starting with
// ':' and a hexadecimal digit, CR and LF perhaps before them. `none` for
// text in any other encoding.
utf16_order utf16_order_of(std::string_view bytes);

// Whether a line is valid UTF-8 and holds a character beyond ASCII: then
// it is taken as UTF-8, any other line of an 8-bit file as Shift-JIS.
bool is_utf8_beyond_ascii(std::string_view line);

// Whether `bytes` are a font drawn for dotasm: neither UTF-16 nor marked
// as UTF-8, and holding a '＠' in Shift-JIS.
bool is_drawn_in_shift_jis(std::string_view bytes);

struct decoded_text {
    std::string utf8;        // the text up to its first Ctrl-Z, which ends it as it ends DOS text
    std::string after_end;   // what follows that Ctrl-Z, for the glyphs it drops: its ASCII is readable
    bool ends_at_ctrl_z = false;
};

// `bytes` as UTF-8, each line of an 8-bit file decoded as what it is:
// UTF-8 where it is valid UTF-8 beyond ASCII, else Shift-JIS (code page
// 932). False, with the reason in `error`, for text in neither.
bool decode_drawn_text(std::string_view bytes, decoded_text &decoded, std::string &error);
