// SPDX-License-Identifier: MIT
// The subcommands, each in a file of its own. argv[0] is the subcommand's
// name; each returns the exit status and answers --help itself.
#pragma once

int run_check(int argc, char **argv);
int run_list(int argc, char **argv);
int run_show(int argc, char **argv);
int run_sheet(int argc, char **argv);
// Where built with FreeType and zlib:
int run_import(int argc, char **argv);
int run_export(int argc, char **argv);
int run_new(int argc, char **argv);
int run_diff(int argc, char **argv);
