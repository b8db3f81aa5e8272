// SPDX-License-Identifier: MIT
// Row checks. A row's first sixteen bytes are its eight cells of two bytes;
// dotasm sets a dot only where a cell holds '＠'.
#include "check/row_checks.h"
#include "text/decimal_text.h"

#include "glyph_grouping.h"
#include "row_packing.h"
#include "text/shift_jis.h"
#include "text/translation.h"

#include <algorithm>

namespace {

constexpr std::size_t row_cells_bytes = 2 * cells_per_row;

// What the walk through a row's cells found: the first of each fault and
// how many.
struct cell_walk {
    std::size_t shifted = 0, first_shifted = 0, shifter = 0;
    std::size_t strange = 0, first_strange = 0, strange_size = 0;
};

bool is_char(std::string_view text, std::size_t at, std::string_view c)
{
    return text.substr(at, c.size()) == c;
}

// Where the row's cells end: at its sixteenth byte, or before, at its
// remark or its end. A ';' is never the second byte of a Shift-JIS
// character.
std::size_t cells_end(std::string_view text)
{
    return std::min({text.size(), row_cells_bytes, text.find(';')});
}

cell_walk walk_cells(std::string_view text)
{
    cell_walk walk;
    std::size_t last_shift = 0; // the one-byte character after which the offset turned odd
    for (std::size_t at = 0, end = cells_end(text); at < end;) {
        std::size_t size = sjis_char_size(text, at);
        if (size == 2 && is_char(text, at, full_width_at)) {
            if (at % 2 != 0 && walk.shifted++ == 0) {
                walk.first_shifted = at;
                walk.shifter = last_shift;
            }
        } else if (size != 0 && !is_char(text, at, full_width_space) && text[at] != ' ' && walk.strange++ == 0) {
            walk.first_strange = at;
            walk.strange_size = size;
        }
        std::size_t step = size == 0 ? 1 : size; // an invalid byte is told of by the encoding check
        if (step == 1 && at % 2 == 0)
            last_shift = at;
        // The one-byte character that ends a cell begun by an invalid byte
        // is that cell's fault, which the encoding check tells.
        if (size == 0 && at % 2 == 0 && at + 1 < end && sjis_char_size(text, at + 1) == 1)
            step = 2;
        at += step;
    }
    return walk;
}

std::string row_name(const row_context &context)
{
    return format_text(_("row %s of %s"),
                       {std::to_string(context.row), glyph_name(context.first_text, context.first_line)});
}

// The character that shifted a row, named for "... at column N shifted
// the row": "the ' '", "the half-width 'ｱ'", "the tab", "the byte 0xA0".
std::string shifting_char(std::string_view text, std::size_t at)
{
    return describe_char(text, at, sjis_char_size(text, at), char_reference::definite);
}

std::string cell_after(std::size_t offset)
{
    std::size_t cell = offset / 2 + 1;
    return cell < cells_per_row ? format_text(_("cells %s and %s"), {decimal_text(cell), decimal_text(cell + 1)})
                                : _("cell 8 and the remark");
}

void check_cells(const row_context &context, const source_line &line, std::vector<diagnostic> &out)
{
    cell_walk walk = walk_cells(line.text);
    if (walk.shifted > 0) {
        std::string message = format_text(
            _("%s has a '%s' at column %s, which straddles %s: dotasm reads a clear dot; %s at column %s shifted the "
              "row by one byte"),
            {row_name(context), full_width_at, decimal_text(display_column(line.text, walk.first_shifted)),
             cell_after(walk.first_shifted), shifting_char(line.text, walk.shifter),
             decimal_text(display_column(line.text, walk.shifter))});
        if (walk.shifted > 1)
            message += format_text(_(" (%s '%s' in this row straddle two cells)"),
                                   {decimal_text(walk.shifted), full_width_at});
        out.push_back(diagnostic_on(diagnostic_kind::shifted_dot, line, walk.first_shifted, std::move(message)));
    }
    if (walk.strange > 0) {
        std::string message =
            format_text(_("%s has %s in cell %s: dotasm sets a dot only for '%s' and reads this cell as clear"),
                        {row_name(context), describe_char(line.text, walk.first_strange, walk.strange_size),
                         decimal_text(walk.first_strange / 2 + 1), full_width_at});
        if (walk.strange > 1)
            message += format_text(_(" (%s such cells in this row)"), {decimal_text(walk.strange)});
        out.push_back(diagnostic_on(diagnostic_kind::not_a_dot, line, walk.first_strange, std::move(message)));
    }
}

void check_length(const row_context &context, const source_line &line, std::vector<diagnostic> &out)
{
    std::size_t size = cells_end(line.text);
    if (size >= row_cells_bytes)
        return;
    std::size_t first_missing = size / 2 + 1;
    std::string cells =
        first_missing == cells_per_row ? _("cell 8") : format_text(_("cells %s to 8"), {decimal_text(first_missing)});
    const char *message = size < line.text.size()
                              ? _("%s has only %s of the 16 bytes of its cells before its remark: dotasm reads %s as "
                                  "clear")
                              : _("%s has only %s of the 16 bytes of its cells: dotasm reads %s as clear");
    out.push_back(diagnostic_on(diagnostic_kind::short_row, line, size,
                                format_text(message, {row_name(context), decimal_text(size), cells})));
}

// Where the character that holds the row's sixteenth byte, or the first
// after it, begins: the walk that dotasm's fixed cells do not take.
std::size_t first_char_after_cells(std::string_view text)
{
    std::size_t at = 0;
    while (at < row_cells_bytes && at < text.size()) {
        std::size_t size = sjis_char_size(text, at);
        at += size == 0 ? 1 : size;
    }
    return at;
}

// Cells drawn on past the eighth: dotasm reads them as the remark, and a
// '＠' there sets no dot.
void check_extra_cells(const row_context &context, const source_line &line, std::vector<diagnostic> &out)
{
    std::size_t from = first_char_after_cells(line.text), at = from, dots = 0;
    for (; is_char(line.text, at, full_width_at) || is_char(line.text, at, full_width_space); at += 2)
        dots += is_char(line.text, at, full_width_at);
    if (at == from)
        return;
    std::size_t extra = (at - from) / 2;
    std::string message = format_text(
        translated_plural("%s goes on for %s cell past the eighth: dotasm reads 8 cells a row and the rest as its "
                          "remark",
                          "%s goes on for %s cells past the eighth: dotasm reads 8 cells a row and the rest as its "
                          "remark",
                          extra),
        {row_name(context), decimal_text(extra)});
    if (dots > 0)
        message += dots == 1 ? format_text(_(", so its '%s' there sets no dot"), {full_width_at})
                             : format_text(_(", so its %s '%s' there set no dot"), {decimal_text(dots), full_width_at});
    out.push_back(diagnostic_on(diagnostic_kind::long_row, line, from, std::move(message)));
}

// The number N of a remark "; N", where the row's text has one; the
// remark starts at `from` or later.
bool remark_number(std::string_view text, std::size_t from, std::size_t &value, std::size_t &at)
{
    std::size_t semicolon = from;                             // a ';' is never the second byte of a Shift-JIS character
    while (semicolon < text.size() && text[semicolon] != ';') // usually the first: no call to memchr
        semicolon++;
    if (semicolon == text.size())
        return false;
    at = semicolon + 1;
    while (at < text.size() && text[at] == ' ')
        at++;
    std::size_t digits = at;
    value = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits - at < 4; digits++)
        value = value * 10 + static_cast<std::size_t>(text[digits] - '0');
    return digits > at && (digits == text.size() || text[digits] == ' ' || text[digits] == '\t');
}

bool check_remark(const row_context &context, const source_line &line, std::size_t from, std::vector<diagnostic> &out)
{
    std::size_t value = 0, at = 0;
    if (!remark_number(line.text, from, value, at) || value == context.row)
        return false;
    out.push_back(diagnostic_on(diagnostic_kind::row_remark, line, at,
                                format_text(_("the remark says row %s, but this line is %s: a row above it is "
                                              "missing or one too many, and dotasm takes the rows in the order they "
                                              "stand"),
                                            {decimal_text(value), row_name(context)})));
    return true;
}

} // namespace

std::string glyph_name(std::string_view first_text, long first_line)
{
    if (is_header_line({first_text, true, false}))
        return format_text(_("glyph '%s'"), {first_text});
    return format_text(_("the glyph from line %s"), {std::to_string(first_line)});
}

bool check_row(const row_context &context, const source_line &line, std::vector<diagnostic> &out)
{
    if (context.check_cells && !context.drawn) // as nearly every row is: nothing wrong with its cells
        check_cells(context, line, out);
    if (context.check_cells)
        check_extra_cells(context, line, out);
    if (!context.drawn)
        check_length(context, line, out);
    return context.check_remark && check_remark(context, line, context.drawn ? row_cells_bytes : 0, out);
}
