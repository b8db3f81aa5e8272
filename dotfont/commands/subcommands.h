// SPDX-License-Identifier: MIT
// The subcommands, each in a file of its own. argv[0] is the subcommand's
// name; each returns the exit status and answers --help itself.
#pragma once

#include <string>

int run_check(int argc, char **argv);
int run_list(int argc, char **argv);
int run_show(int argc, char **argv);
int run_sheet(int argc, char **argv);
int run_edit(int argc, char **argv); // where built with cpp-httplib and nlohmann-json
// Where built with FreeType and zlib:
int run_import(int argc, char **argv);
int run_export(int argc, char **argv);
int run_new(int argc, char **argv);
int run_diff(int argc, char **argv);

// The drawn font that `dotfont import SOURCE` writes, with its warnings on
// standard error: import's exit status, and the font unless it is 2.
int import_drawn_font(const std::string &source, std::string &drawn);
