// SPDX-License-Identifier: MIT
// The forms of dotfont's messages.
#include "output/messages.h"

#include "commands/exit_status.h"
#include "platform.h"
#include "text/decimal_text.h"
#include "text/translation.h"

#include <cstdlib>

namespace {

// Builds the lines that go to standard error: messages about a place in a font, command-line
// errors, file errors and the memory message. Both forms of put_message_head write the file name
// and leave the rest to put_place, so their layouts agree. Functions given a text_output write to
// it and leave it open; usage_error and the shorter file_error open and close their own.
constexpr std::string_view program = "dotfont";
constexpr std::string_view plain_memory_message = "dotfont: not enough memory\n";
// Shared by advise_on_memory, which sets it, and out_of_memory, which writes it. It is a view and
// owns no text.
std::string_view memory_message_now = plain_memory_message;

// ": SEVERITY: ", as it stands after the place.
std::string_view severity_said(message_severity severity)
{
    switch (severity) {
    case message_severity::error:
        return ": error: ";
    case message_severity::warning:
        return ": warning: ";
    case message_severity::note:
        // Leaves the switch for the return at the end, which gives every path a value.
        break;
    }
    return ": note: ";
}

// ":LINE:COLUMN: SEVERITY: ", after the file's name; `line` its digits,
// none for the file as a whole, and no column for 0.
void put_place(text_output &err, std::string_view line, long column, message_severity severity)
{
    std::string_view said = severity_said(severity);
    // Without a line the column is dropped as well, whatever its value.
    if (line.empty()) {
        text_put(err, said);
    } else if (column <= 0) {
        text_put_all(err, {":", line, said});
    } else {
        decimal_text column_digits(column);
        text_put_all(err, {":", line, ":", column_digits, said});
    }
}

} // namespace

void put_message_head(text_output &err, const message_place &place, message_severity severity)
{
    text_write_name(err, place.file);
    // The digits live in this local, so the view handed to put_place is good only during the call.
    decimal_text line(place.line);
    put_place(err, place.line > 0 ? std::string_view(line) : std::string_view(), place.column, severity);
}

void put_message_head(text_output &err, const shown_name &file, std::string_view line, long column,
                      message_severity severity)
{
    text_write_shown(err, file);
    put_place(err, line, column, severity);
}

void put_warning_name(text_output &err, std::string_view name)
{
    text_put_all(err, {" [-W", name, "]"});
}

void write_message(text_output &err, const message_place &place, message_severity severity,
                   std::string_view message, std::string_view warning_name)
{
    put_message_head(err, place, severity);
    text_put(err, message);
    if (!warning_name.empty())
        put_warning_name(err, warning_name);
    text_write(err, "\n");
}

int usage_error(std::string_view subcommand, std::string_view error)
{
    text_output err;
    text_open(err, 2);
    // The same text opens the error and fills the hint: "dotfont import", or just "dotfont"
    // without a subcommand.
    std::string command(program);
    if (!subcommand.empty())
        command += " " + std::string(subcommand);
    text_write(err, command + ": " + std::string(error) + "\n");
    text_write(err, format_text(_("Try '%s --help'."), {command}) + "\n");
    text_close(err);
    return exit_trouble;
}

void file_error(std::string_view path, std::string_view reason)
{
    text_output err;
    text_open(err, 2);
    file_error(err, path, reason);
    text_close(err);
}

void file_error(text_output &err, std::string_view path, std::string_view reason)
{
    text_put_all(err, {program, ": "});
    text_write_name(err, path);
    text_write(err, ": " + std::string(reason) + "\n");
}

std::string memory_message(std::string_view detail)
{
    std::string message(plain_memory_message);
    // Inserts before the final newline, so the detail stays on the same line.
    message.insert(message.size() - 1, detail);
    return message;
}

void out_of_memory()
{
    // Goes straight to descriptor 2, since a text_output or a std::string might need the memory
    // that has run out.
    platform_write(2, memory_message_now.data(), memory_message_now.size());
    std::exit(exit_trouble);
}

void advise_on_memory(std::string_view message)
{
    memory_message_now = message.empty() ? plain_memory_message : message;
}
