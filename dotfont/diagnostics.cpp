// SPDX-License-Identifier: MIT
// Diagnostics in the form that editors and CI parse.
#include "diagnostics.h"

namespace {

// Under the quoted line, spaces up to the column and a caret; a tab stays
// a tab, so that the caret lines up wherever the terminal sets its stops.
std::string caret_line(std::string_view quoted, std::size_t column)
{
    std::string line(column, ' ');
    for (std::size_t i = 0; i + 1 < column && i < quoted.size(); i++)
        if (quoted[i] == '\t')
            line[i] = '\t';
    line.back() = '^';
    return line;
}

} // namespace

diagnostic diagnostic_at(diagnostic_kind kind, long line, std::size_t column, std::string message,
                         std::string_view quoted)
{
    return {kind, line, column, std::move(message), std::string(quoted)};
}

diagnostic diagnostic_on(diagnostic_kind kind, const source_line &line, std::size_t offset, std::string message)
{
    return diagnostic_at(kind, line.number, offset + 1, std::move(message), line.text);
}

std::string counted(long n, std::string_view what)
{
    return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

std::string joined(std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (std::string_view piece : pieces)
        text += piece;
    return text;
}

const diagnostic_name &name_of(diagnostic_kind kind)
{
    return diagnostic_names[static_cast<std::size_t>(kind)];
}

bool kind_named(std::string_view name, diagnostic_kind &kind)
{
    for (const diagnostic_name &entry : diagnostic_names)
        if (entry.name == name) {
            kind = entry.kind;
            return true;
        }
    return false;
}

std::string diagnostic_text(const diagnostic &d, bool as_error)
{
    const diagnostic_name &name = name_of(d.kind);
    bool error = as_error || name.level == severity::error;
    std::string number = std::to_string(d.line);
    std::string margin(number.size() + 1, ' ');
    return joined({":", number, ":", std::to_string(d.column), error ? ": error: " : ": warning: ", d.message, " [-W",
                   name.name, "]\n ", number, " | ", d.quoted, "\n", margin, " | ", caret_line(d.quoted, d.column),
                   "\n"});
}

void print_diagnostic(text_output &out, std::string_view file, const diagnostic &d, bool as_error)
{
    text_write_name(out, file);
    text_write(out, diagnostic_text(d, as_error));
}

namespace {

constexpr bool names_in_kind_order()
{
    for (std::size_t i = 0; i < diagnostic_names.size(); i++)
        if (static_cast<std::size_t>(diagnostic_names[i].kind) != i)
            return false;
    return true;
}
static_assert(names_in_kind_order(), "name_of indexes diagnostic_names by kind");

} // namespace
