// SPDX-License-Identifier: MIT
// The diagnostics of dotfont check: their kinds and -W names, and their
// form, "FILE:LINE:COLUMN: warning: MESSAGE [-WNAME]" followed, as GCC
// does, by the quoted line and a caret under the column.
#pragma once

#include "source/font_source.h"
#include "output/text_output.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

enum class diagnostic_kind {
    utf8,          // the file is UTF-8, not Shift-JIS
    utf16,         // the file is UTF-16
    no_dots,       // no '＠' in the whole file
    invalid_sjis,  // bytes that are no Shift-JIS character
    shifted_dot,   // a '＠' straddling two cells
    not_a_dot,     // a cell neither '＠' nor '　'
    short_row,     // fewer than sixteen bytes of cells
    long_row,      // cells drawn past the eighth
    dropped_glyph, // lines that never make a glyph
    no_header,     // a line that takes the header's place
    bad_code,      // a header without a hexadecimal code
    duplicate_code,
    code_order,   // a code lower than the one before
    missing_code, // a gap inside a run of codes
    row_remark,   // a row remarked with another row's number
    after_ctrl_z, // bytes after the Ctrl-Z that ends the input
    nul_byte,     // a NUL ends its line's text
    lone_cr,      // a CR that ends no line
};

enum class severity { warning, error };

struct diagnostic_name {
    diagnostic_kind kind;
    std::string_view name; // for -W
    severity level;
};

inline constexpr std::array<diagnostic_name, 18> diagnostic_names = {{
    {diagnostic_kind::utf8, "utf8", severity::error},
    {diagnostic_kind::utf16, "utf16", severity::error},
    {diagnostic_kind::no_dots, "no-dots", severity::warning},
    {diagnostic_kind::invalid_sjis, "invalid-sjis", severity::warning},
    {diagnostic_kind::shifted_dot, "shifted-dot", severity::warning},
    {diagnostic_kind::not_a_dot, "not-a-dot", severity::warning},
    {diagnostic_kind::short_row, "short-row", severity::warning},
    {diagnostic_kind::long_row, "long-row", severity::warning},
    {diagnostic_kind::dropped_glyph, "dropped-glyph", severity::warning},
    {diagnostic_kind::no_header, "no-header", severity::warning},
    {diagnostic_kind::bad_code, "bad-code", severity::warning},
    {diagnostic_kind::duplicate_code, "duplicate-code", severity::warning},
    {diagnostic_kind::code_order, "code-order", severity::warning},
    {diagnostic_kind::missing_code, "missing-code", severity::warning},
    {diagnostic_kind::row_remark, "row-remark", severity::warning},
    {diagnostic_kind::after_ctrl_z, "after-ctrl-z", severity::warning},
    {diagnostic_kind::nul_byte, "nul-byte", severity::warning},
    {diagnostic_kind::lone_cr, "lone-cr", severity::warning},
}};

inline constexpr std::size_t diagnostic_kinds = diagnostic_names.size();

// What a diagnostic points at and says. `message` and `quoted` are
// Shift-JIS; `quoted` is the line as dotasm reads it.
struct diagnostic {
    diagnostic_kind kind;
    long line = 0;          // from 1
    std::size_t column = 1; // the byte offset in the line plus one
    std::string message;
    std::string quoted;
    bool utf8_line = false;  // told only if the file is not UTF-8 as a whole
    bool quoted_utf8 = false; // `quoted` is a UTF-8 line, shown as it is
};

diagnostic diagnostic_at(diagnostic_kind kind, long line, std::size_t column, std::string message,
                         std::string_view quoted);
// At byte `offset` of `line`, which it quotes.
diagnostic diagnostic_on(diagnostic_kind kind, const source_line &line, std::size_t offset, std::string message);

const diagnostic_name &name_of(diagnostic_kind kind);

// "1 glyph", "2 glyphs".
std::string counted(long n, std::string_view what);

// Pieces of a message joined in one allocation: a font with a fault in
// every glyph builds one message a glyph.
std::string joined(std::initializer_list<std::string_view> pieces);

// The column of byte `offset` of a Shift-JIS line on a screen, from 1, as
// editors and GCC count it: a tab to the next multiple of 8, every other
// byte one, which makes a two-byte character, full-width, two and a
// half-width one one. A tab is never the trail byte of a character.
std::size_t display_column(std::string_view line, std::size_t offset);

// The same for a line in UTF-8: a wide character (CJK, full-width) two
// columns, any other one.
std::size_t utf8_display_column(std::string_view line, std::size_t offset);

// The kind a -W name stands for; false for no such name.
bool kind_named(std::string_view name, diagnostic_kind &kind);

// The file name unconverted, then ":LINE:COLUMN: warning: MESSAGE
// [-WNAME]", the quoted line and the caret line, each ending with an LF.
// COLUMN is the column on a screen, as GCC and editors count it: a tab to
// the next multiple of 8, a full-width character two, any other byte one.
// The message and the quoted line show control bytes escaped (the line
// keeps its tabs). "error" in place of "warning" when `as_error`.
// `file` is the name as text_shown_name gives it for `out`.
void print_diagnostic(text_output &out, const shown_name &file, const diagnostic &d, bool as_error);
