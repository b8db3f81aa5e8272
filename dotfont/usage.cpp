// SPDX-License-Identifier: MIT
// Usage errors and help texts.
#include "usage.h"

#include "exit_status.h"
#include "text_output.h"

#include <string>

// Writes usage and file errors to descriptor 2 and help to descriptor 1. Exit statuses are
// returned for the caller to act on.
int usage_error(std::string_view subcommand, std::string_view error)
{
    text_output err;
    text_open(err, 2);
    std::string command = subcommand.empty() ? "dotfont" : "dotfont " + std::string(subcommand);
    text_write(err, command + ": " + std::string(error) + "\n");
    text_write(err, "Try '" + command + " --help'.\n");
    text_close(err);
    return exit_trouble;
}

int print_help(std::string_view text)
{
    text_output out;
    text_open(out, 1);
    text_write(out, text);
    // Short help may reach the sink only in text_close, so its result decides the status.
    return text_close(out) ? exit_clean : exit_trouble;
}

void file_error(std::string_view path, std::string_view reason)
{
    text_output err;
    text_open(err, 2);
    file_error(err, path, reason);
    text_close(err);
}

// The caller opens and closes `err`, so several errors can share one stream.
void file_error(text_output &err, std::string_view path, std::string_view reason)
{
    text_write(err, "dotfont: ");
    text_write_name(err, path);
    text_write(err, ": " + std::string(reason) + "\n");
}
