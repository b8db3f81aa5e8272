// SPDX-License-Identifier: MIT
// Every form in which dotfont speaks on standard error, in one place:
//   dotfont SUBCOMMAND: ERROR          a command line it cannot take, with
//   Try 'dotfont SUBCOMMAND --help'.   a pointer to the help
//   dotfont: FILE: REASON              a file it cannot read or write
//   FILE:LINE:COLUMN: SEVERITY: MESSAGE [-WNAME]
//                                      what it finds in a font, as GCC
//                                      reports on a source file
// The file name is written as given, in the locale's character set; the
// rest is Shift-JIS, as every text of dotfont.
#pragma once

#include "output/text_output.h"

#include <string>
#include <string_view>

enum class message_severity { error, warning, note };

// Where a message points: a line of 0 stands for the file as a whole, a
// column of 0 for the line as a whole.
struct message_place {
    std::string_view file;
    long line = 0;
    long column = 0;
};

// "FILE:LINE:COLUMN: SEVERITY: ", the start of a message whose text the
// caller puts after it.
void put_message_head(text_output &err, const message_place &place, message_severity severity);
// The same for a file whose name is shown already (text_shown_name), at
// a line whose digits the caller has made for its own use as well (empty
// for the file as a whole).
void put_message_head(text_output &err, const shown_name &file, std::string_view line, long column,
                      message_severity severity);

// " [-WNAME]", after the text of a message that -Wno-NAME turns off.
void put_warning_name(text_output &err, std::string_view name);

// The head, MESSAGE and " [-WNAME]" when a name is given, as one line.
void write_message(text_output &err, const message_place &place, message_severity severity,
                   std::string_view message, std::string_view warning_name = {});

// Prints "dotfont SUBCOMMAND: ERROR" (without a subcommand, "dotfont:
// ERROR") and a pointer to --help on standard error; returns exit_trouble.
int usage_error(std::string_view subcommand, std::string_view error);

// Prints "dotfont: FILE: REASON" on standard error, or on `err`, which is
// standard error already open.
void file_error(std::string_view path, std::string_view reason);
void file_error(text_output &err, std::string_view path, std::string_view reason);

// "dotfont: not enough memory" and DETAIL as a line, for advise_on_memory.
std::string memory_message(std::string_view detail);

// Memory runs out in one place, the handler that main installs: the
// message, written without allocating, and exit_trouble after the exit
// handlers.
[[noreturn]] void out_of_memory();

// The message that out_of_memory writes, a line of ASCII, while the work
// that it advises on goes on; an empty one gives back the plain message.
// It must stay valid until then.
void advise_on_memory(std::string_view message);
