// SPDX-License-Identifier: MIT
// Decoding a drawn font's text: UTF-16 whole, an 8-bit file line by line.
#include "source/drawn_text_encoding.h"

#include "text/hex_digits.h"
#include "platform.h"
#include "text/utf8.h"
#include "text/translation.h"

#include <algorithm>
#include <cstddef>

namespace {

// Turns the bytes of a drawn font into UTF-8 in stages. The byte order is settled first: UTF-16 is
// converted whole, while an 8-bit text only loses its UTF-8 mark. The result is then cut at its
// first Ctrl-Z, and what precedes that goes through decode_lines, which copies UTF-8 lines and
// converts the runs between them from Shift-JIS.
constexpr std::string_view little_endian_mark = "\xFF\xFE", big_endian_mark = "\xFE\xFF";
constexpr char ctrl_z = '\x1A';

// The caller keeps index below bytes.size() / 2, since neither byte is checked against the end.
unsigned utf16_unit(std::string_view bytes, std::size_t index, utf16_order order)
{
    unsigned first = static_cast<unsigned char>(bytes[2 * index]);
    unsigned second = static_cast<unsigned char>(bytes[2 * index + 1]);
    return order == utf16_order::little_endian ? second << 8 | first : first << 8 | second;
}

bool starts_with_utf16_header(std::string_view bytes, utf16_order order)
{
    std::size_t units = bytes.size() / 2, i = 0;
    while (i < units && (utf16_unit(bytes, i, order) == '\r' || utf16_unit(bytes, i, order) == '\n'))
        i++;
    if (i + 1 >= units || utf16_unit(bytes, i, order) != ':')
        return false;
    unsigned digit = utf16_unit(bytes, i + 1, order);
    // The range test comes before the narrowing: a unit of 0x0130 would otherwise be cut to 0x30
    // and pass as the digit '0'.
    return digit < 0x80 && hex_digit(static_cast<char>(digit)) >= 0;
}

bool utf16_as_utf8(std::string_view bytes, utf16_order order, std::string &utf8, std::string &error)
{
    // The platform reads the byte order from the mark, so a text without
    // one is given it.
    std::string_view mark = order == utf16_order::little_endian ? little_endian_mark : big_endian_mark;
    std::size_t added = bytes.starts_with(mark) ? 0 : mark.size();
    std::string marked = std::string(mark.substr(0, added)) + std::string(bytes);
    std::size_t bad_at = 0;
    if (platform_utf8_of(marked, platform_encoding::utf16, utf8, bad_at))
        return true;
    if (bad_at == std::string_view::npos)
        error = _("the system cannot convert from UTF-16");
    else
        error = format_text(_("the text is not UTF-16%s (byte %s is not part of a character)"),
                            {order == utf16_order::little_endian ? "LE" : "BE", std::to_string(bad_at - added + 1)});
    return false;
}

// Where Shift-JIS fails in `text`: "line 3 ... (its byte 5, 0xFF, ...)".
std::string shift_jis_failure(std::string_view text, std::size_t bad_at)
{
    // Keeps the index inside the text if the failure is reported at its very end. The text is not
    // empty here, as an empty run counts as ASCII and is never converted.
    bad_at = std::min(bad_at, text.size() - 1);
    std::size_t line_start = text.rfind('\n', bad_at);
    line_start = line_start == std::string_view::npos ? 0 : line_start + 1;
    auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(line_start), '\n');
    std::string byte = hex_code(static_cast<unsigned char>(text[bad_at]));
    return format_text(_("line %s is neither UTF-8 nor CP932 (its byte %s, %s, is a character of neither)"),
                       {std::to_string(line), std::to_string(bad_at - line_start + 1), byte});
}

// The lines text[from, to) appended as UTF-8: as they are when they are
// ASCII, else from Shift-JIS.
bool append_shift_jis(std::string_view text, std::size_t from, std::size_t to, bool ascii, std::string &utf8,
                      std::string &error)
{
    std::string_view lines = text.substr(from, to - from);
    if (ascii) {
        utf8 += lines;
        return true;
    }
    std::string converted;
    std::size_t bad_at = 0;
    if (platform_utf8_of(lines, platform_encoding::shift_jis, converted, bad_at)) {
        utf8 += converted;
        return true;
    }
    // bad_at is relative to the run; adding `from` lets the line number count from the start of
    // the whole text.
    error = bad_at == std::string_view::npos ? std::string(_("the system cannot convert from CP932"))
                                             : shift_jis_failure(text, from + bad_at);
    return false;
}

// Line by line: a line that is UTF-8 beyond ASCII as it is, the others, in
// runs between such lines, from Shift-JIS.
bool decode_lines(std::string_view text, std::string &utf8, std::string &error)
{
    // Everything before `run` is already in utf8; the lines from `run` to `at` wait to be appended
    // together.
    std::size_t run = 0;
    bool run_is_ascii = true;
    for (std::size_t at = 0; at < text.size();) {
        // The line keeps its LF. Without one, find gives npos, which the minimum turns into the
        // text's end.
        std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        std::string_view line = text.substr(at, end - at);
        if (is_utf8_beyond_ascii(line)) {
            if (!append_shift_jis(text, run, at, run_is_ascii, utf8, error))
                return false;
            utf8 += line;
            run = end;
            run_is_ascii = true;
        } else {
            // One line beyond ASCII sends the whole run through the conversion, its ASCII lines
            // included.
            run_is_ascii = run_is_ascii && is_ascii(line);
        }
        at = end;
    }
    // The last run has no UTF-8 line after it to flush it; it is empty when the text ended with
    // one.
    return append_shift_jis(text, run, text.size(), run_is_ascii, utf8, error);
}

} // namespace

bool is_utf8_beyond_ascii(std::string_view line)
{
    bool beyond = false;
    for (std::size_t at = 0; at < line.size();) {
        long c = next_utf8(line, at);
        if (c < 0)
            return false;
        beyond = beyond || c >= 0x80;
    }
    // False for plain ASCII too, so that such lines join the surrounding run instead of splitting
    // it.
    return beyond;
}

utf16_order utf16_order_of(std::string_view bytes)
{
    if (bytes.starts_with(little_endian_mark))
        return utf16_order::little_endian;
    if (bytes.starts_with(big_endian_mark))
        return utf16_order::big_endian;
    for (utf16_order order : {utf16_order::little_endian, utf16_order::big_endian})
        if (starts_with_utf16_header(bytes, order))
            return order;
    return utf16_order::none;
}

bool is_drawn_in_shift_jis(std::string_view bytes)
{
    return utf16_order_of(bytes) == utf16_order::none && !bytes.starts_with(utf8_byte_order_mark) &&
           bytes.substr(0, bytes.find(ctrl_z)).find("\x81\x97") != std::string_view::npos;
}

bool decode_drawn_text(std::string_view bytes, decoded_text &decoded, std::string &error)
{
    decoded = {};
    // Declared out here because `bytes` becomes a view of it and is read until the return.
    std::string whole;
    if (utf16_order order = utf16_order_of(bytes); order != utf16_order::none) {
        if (!utf16_as_utf8(bytes, order, whole, error))
            return false;
        bytes = whole;
    } else if (bytes.starts_with(utf8_byte_order_mark)) {
        bytes.remove_prefix(utf8_byte_order_mark.size());
    }
    // Sought only after the UTF-16 conversion, where 0x1A could be half of a unit, as in U+301A.
    // In Shift-JIS and UTF-8 no byte of a longer character has that value.
    std::size_t end = bytes.find(ctrl_z);
    if (end != std::string_view::npos) {
        decoded.ends_at_ctrl_z = true;
        decoded.after_end = bytes.substr(end + 1);
    }
    // On failure decoded.utf8 may already hold the lines before the run that failed.
    return decode_lines(bytes.substr(0, end), decoded.utf8, error);
}
