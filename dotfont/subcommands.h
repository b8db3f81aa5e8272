// The subcommands of dotfont, each in a file of its own; argv[0] is the
// subcommand's name. Each returns the exit status.
#pragma once

int run_import(int argc, char **argv);
