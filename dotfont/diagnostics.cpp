// Diagnostics in the form that editors and CI parse.
#include "diagnostics.h"

#include <charconv>

namespace {

// The decimal digits of n, in `digits`.
std::string_view decimal(long n, std::array<char, 24> &digits)
{
    // The result points into `digits` and lasts only as long as that array. A 64-bit long takes at
    // most 20 characters with its sign, so 24 are enough and the error of to_chars need not be
    // looked at.
    return {digits.data(), static_cast<std::size_t>(std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr -
                                                    digits.data())};
}

void put_spaces(text_output &out, std::size_t count)
{
    constexpr std::string_view spaces = "                                ";
    for (; count > spaces.size(); count -= spaces.size())
        text_put(out, spaces);
    text_put(out, spaces.substr(0, count));
}

// Under the quoted line, spaces up to the column and a caret; a tab stays
// a tab, so that the caret lines up wherever the terminal sets its stops.
void put_caret_line(text_output &out, std::string_view quoted, std::size_t column)
{
    // Columns count from 1. A column of 0 would wrap `before` round to a huge count of spaces, so
    // callers must pass 1 or more.
    std::size_t before = column - 1, at = 0;
    // The search stops short of the column, so a tab at or after the caret is not copied. For "a",
    // a tab, "bc" and column 4, `before` is 3: one space, the tab, then one space more, and the
    // caret stands under the c.
    for (std::size_t tab; (tab = quoted.substr(0, before).find('\t', at)) != std::string_view::npos; at = tab + 1) {
        put_spaces(out, tab - at);
        text_put(out, "\t");
    }
    put_spaces(out, before - at);
    text_put(out, "^");
}

} // namespace

diagnostic diagnostic_at(diagnostic_kind kind, long line, std::size_t column, std::string message,
                         std::string_view quoted)
{
    return {kind, line, column, std::move(message), std::string(quoted)};
}

// Offsets count from 0 and columns from 1, so offset 0 becomes column 1, the least that
// put_caret_line can take.
diagnostic diagnostic_on(diagnostic_kind kind, const source_line &line, std::size_t offset, std::string message)
{
    return diagnostic_at(kind, line.number, offset + 1, std::move(message), line.text);
}

// Only adds an s, so `what` must be a word with a regular plural: "1 glyph", but "0 glyphs" and "2
// glyphs".
std::string counted(long n, std::string_view what)
{
    return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

std::string joined(std::initializer_list<std::string_view> pieces)
{
    // Sizes are added up first so that the text is allocated once, not again as the pieces are
    // appended.
    std::size_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (std::string_view piece : pieces)
        text += piece;
    return text;
}

// Uses the kind's value as the index, which needs the table in the order of the kinds; the
// static_assert at the end of the file holds it to that.
const diagnostic_name &name_of(diagnostic_kind kind)
{
    return diagnostic_names[static_cast<std::size_t>(kind)];
}

// `kind` is left as it was when no name matches.
bool kind_named(std::string_view name, diagnostic_kind &kind)
{
    for (const diagnostic_name &entry : diagnostic_names)
        if (entry.name == name) {
            kind = entry.kind;
            return true;
        }
    return false;
}

void print_diagnostic(text_output &out, std::string_view file, const diagnostic &d, bool as_error)
{
    const diagnostic_name &name = name_of(d.kind);
    std::array<char, 24> line_digits, column_digits;
    std::string_view number = decimal(d.line, line_digits);
    text_write_name(out, file);
    text_put(out, ":");
    text_put(out, number);
    text_put(out, ":");
    text_put(out, decimal(static_cast<long>(d.column), column_digits));
    // `as_error` can only raise a warning to an error; a kind whose level is error stays one
    // without it.
    if (as_error || name.level == severity::error)
        text_put(out, ": error: ");
    else
        text_put(out, ": warning: ");
    text_put(out, d.message);
    text_put(out, " [-W");
    text_put(out, name.name);
    text_put(out, "]\n ");
    text_put(out, number);
    text_put(out, " | ");
    text_put(out, d.quoted);
    text_put(out, "\n");
    put_spaces(out, number.size() + 1);
    text_put(out, " | ");
    put_caret_line(out, d.quoted, d.column);
    text_write(out, "\n");
}

namespace {

// Runs at compile time: an entry added out of order stops the build instead of giving a diagnostic
// another kind's name and level.
constexpr bool names_in_kind_order()
{
    for (std::size_t i = 0; i < diagnostic_names.size(); i++)
        if (static_cast<std::size_t>(diagnostic_names[i].kind) != i)
            return false;
    return true;
}
static_assert(names_in_kind_order(), "name_of indexes diagnostic_names by kind");

} // namespace
