// SPDX-License-Identifier: MIT
// Diagnostics in the form that editors and CI parse.
#include "check/diagnostics.h"

#include "output/messages.h"
#include "text/decimal_text.h"
#include "text/utf8.h"
#include "output/visible_text.h"

#include <cstring>

namespace {

constexpr std::size_t tab_stop = 8;

constexpr std::string_view caret_spaces = "                                ";

// Whole runs of caret_spaces go out while more than one run is left; the last substr puts the
// rest, nothing for a count of 0.
void put_spaces(text_output &out, std::size_t count)
{
    for (; count > caret_spaces.size(); count -= caret_spaces.size())
        text_put(out, caret_spaces);
    text_put(out, caret_spaces.substr(0, count));
}

// Whether the caret line under `quoted` is the caret after a space a byte
// before `column`, no more than caret_spaces holds.
bool caret_after_spaces(std::string_view quoted, std::size_t column)
{
    // `column` counts from 1, as column - 1 would wrap at 0. A column past the end of `quoted` is
    // fine, since substr stops at the end.
    return column <= caret_spaces.size() + 1 && !has_escaped(quoted.substr(0, column - 1));
}

// Under the quoted line, spaces up to the column and a caret; a tab stays
// a tab, so that the caret lines up wherever the terminal sets its stops,
// and an escaped byte takes the columns of its escape. The usual caret,
// after spaces alone, print_diagnostic puts at once.
void put_caret_line(text_output &out, std::string_view quoted, std::size_t column)
{
    // Spaces are gathered and put only before a tab or the caret, so a run of plain bytes costs
    // one write.
    std::size_t spaces = 0;
    for (std::size_t at = 0; at + 1 < column; at++) {
        // A column past the end of the line is reached as if the line went on in spaces.
        auto byte = at < quoted.size() ? static_cast<unsigned char>(quoted[at]) : ' ';
        if (byte == '\t') {
            put_spaces(out, spaces);
            text_put(out, "\t");
            spaces = 0;
        } else {
            spaces += is_control_byte(byte) ? escaped_byte_width : 1;
        }
    }
    put_spaces(out, spaces);
    text_put(out, "^");
}

} // namespace

// For "abc\tX" and offset 4, the three letters give 3, the tab moves that to (3 / 8 + 1) * 8 = 8,
// and the result is 9. Offsets past the end add one column a byte.
std::size_t display_column(std::string_view line, std::size_t offset)
{
    std::size_t columns = 0;
    for (std::size_t at = 0; at < offset; at++)
        columns = at < line.size() && line[at] == '\t' ? (columns / tab_stop + 1) * tab_stop : columns + 1;
    return columns + 1;
}

// The quoted text is copied, so the diagnostic does not depend on the line's buffer. The two UTF-8
// flags stay false; a caller that needs them sets them afterwards.
diagnostic diagnostic_at(diagnostic_kind kind, long line, std::size_t column, std::string message,
                         std::string_view quoted)
{
    return {kind, line, column, std::move(message), std::string(quoted)};
}

diagnostic diagnostic_on(diagnostic_kind kind, const source_line &line, std::size_t offset, std::string message)
{
    return diagnostic_at(kind, line.number, offset + 1, std::move(message), line.text);
}

// Only an "s" is added, so `what` must be a singular that takes a plain one; 0 gives the plural.
std::string counted(long n, std::string_view what)
{
    return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

// The first pass sums the sizes, the second copies each piece to its place; both must go over the
// same pieces or the copy would not fit.
std::string joined(std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    std::string text(size, '\0');
    char *to = text.data();
    for (std::string_view piece : pieces) {
        std::memcpy(to, piece.data(), piece.size());
        to += piece.size();
    }
    return text;
}

const diagnostic_name &name_of(diagnostic_kind kind)
{
    return diagnostic_names[static_cast<std::size_t>(kind)];
}

// `kind` is left untouched when no name matches.
bool kind_named(std::string_view name, diagnostic_kind &kind)
{
    for (const diagnostic_name &entry : diagnostic_names)
        if (entry.name == name) {
            kind = entry.kind;
            return true;
        }
    return false;
}

// The ranges stop at 0xFF60 because the half-width kana begin right after it and take one column.
// A negative `c`, a failed decoding, matches no range and so counts as narrow.
bool wide(long c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

// A full-width kana of three bytes followed by "b", at offset 3, gives 2 columns for the kana and
// returns 3.
std::size_t utf8_display_column(std::string_view line, std::size_t offset)
{
    std::size_t columns = 0;
    for (std::size_t at = 0; at < offset && at < line.size();) {
        long c = next_utf8(line, at);
        // Without this step a byte that does not decode could hold the loop in place; it counts as
        // one column.
        if (c < 0)
            at++;
        columns += wide(c) ? 2 : 1;
    }
    // The loop stops at the end of the line, so an offset beyond it adds its excess bytes here,
    // one column each.
    return columns + 1 + (offset > line.size() ? offset - line.size() : 0);
}

// The column in the head is the one on a screen, worked out from d.column, which counts bytes from
// 1 and must not be 0. The quote then takes one of three forms: a UTF-8 line, a line whose caret
// needs plain spaces only, and the rest through put_caret_line.
void print_diagnostic(text_output &out, const shown_name &file, const diagnostic &d, bool as_error)
{
    const diagnostic_name &name = name_of(d.kind);
    decimal_text line_digits(d.line);
    std::string_view number = line_digits;
    std::size_t column =
        d.quoted_utf8 ? utf8_display_column(d.quoted, d.column - 1) : display_column(d.quoted, d.column - 1);
    std::string escaped_message, escaped_line;
    constexpr std::string_view margin = "                        ";
    std::string_view line_margin = margin.substr(0, number.size() + 1);
    // A line of 0, which a diagnostic has by default, is passed on as an empty number.
    put_message_head(out, file, d.line > 0 ? number : std::string_view(), static_cast<long>(column),
                     as_error ? message_severity::error : message_severity::warning);
    text_put(out, visible_text(d.message, escaped_message));
    put_warning_name(out, name.name);
    std::string_view quoted = visible_text(d.quoted, escaped_line, tab_shown::kept);
    if (d.quoted_utf8) { // already in the encoding of a UTF-8 terminal: no Shift-JIS to convert
        text_put_all(out, {"\n ", number, " | "});
        text_write_name(out, quoted);
        text_put_all(out, {"\n", line_margin, " | "});
        // `column` already counts wide characters as two, so spaces alone bring the caret under
        // the right one.
        put_spaces(out, column - 1);
        text_put(out, "^");
    } else if (caret_after_spaces(d.quoted, d.column)) { // the usual quote, put at once
        text_put_all(out, {"\n ", number, " | ", quoted, "\n", line_margin, " | ",
                           caret_spaces.substr(0, d.column - 1), "^"});
    } else {
        text_put_all(out, {"\n ", number, " | ", quoted, "\n", line_margin, " | "});
        // Takes the raw line, not the escaped `quoted`: d.column counts raw bytes, and
        // put_caret_line adds the width of the escapes itself.
        put_caret_line(out, d.quoted, d.column);
    }
    text_write(out, "\n");
}

namespace {

// A kind put into the middle of the enum without its table row shifts the later ones off their
// index, and the build stops.
constexpr bool names_in_kind_order()
{
    for (std::size_t i = 0; i < diagnostic_names.size(); i++)
        if (static_cast<std::size_t>(diagnostic_names[i].kind) != i)
            return false;
    return true;
}
static_assert(names_in_kind_order(), "name_of indexes diagnostic_names by kind");

} // namespace
