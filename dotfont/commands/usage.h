// SPDX-License-Identifier: MIT
// What the subcommands say about their command lines.
#pragma once

#include "commands/options.h"
#include "output/text_output.h"

#include <string_view>

// Prints "dotfont SUBCOMMAND: ERROR" (without a subcommand, "dotfont:
// ERROR") and a pointer to --help on standard error; returns exit_trouble.
int usage_error(std::string_view subcommand, std::string_view error);

// Prints a help text on standard output; returns exit_clean, or
// exit_trouble when it cannot be written.
int print_help(std::string_view text);

// Prints "dotfont: FILE: REASON" on standard error, or on `err`, which is
// standard error already open.
void file_error(std::string_view path, std::string_view reason);
void file_error(text_output &err, std::string_view path, std::string_view reason);

// Memory runs out in one place, the handler that main installs: the
// message, written without allocating, and exit_trouble after the exit
// handlers.
[[noreturn]] void out_of_memory();

// The message that out_of_memory writes, a line of ASCII, while the work
// that it advises on goes on; an empty one gives back the plain message.
// It must stay valid until then.
void advise_on_memory(std::string_view message);
