// SPDX-License-Identifier: MIT
// The command line of a subcommand, read as GNU programs read theirs. Each
// subcommand describes its options in a table; the one parser reads
// "--name=value", "--name value", "-o value", "-ovalue", short flags
// grouped as "-qv" and "--" that ends the options, answers --help, and
// tells a usage error where it meets it. An argument that is not an
// option, "-" included, is an operand.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct option_rule {
    std::string_view long_name; // without "--"; empty for none
    char short_name = 0;        // 0 for none
    bool takes_value = false;
};

struct command_syntax {
    std::string_view subcommand;          // "check", as its usage errors name it
    // What --help prints, marked N_() and translated when printed; "%1$s"
    // in it stands for '＠' and "%2$s" for '　', which a catalogue in
    // UTF-8 cannot hold as the program's Shift-JIS.
    const char *help;
    std::span<const option_rule> options; // --help is every subcommand's
};

// Takes one option (with its value, empty for a flag) or, where `option`
// is null, one operand; gives back the usage error it makes, or nothing.
using argument_taker = std::function<std::string(const option_rule *option, std::string_view value)>;

// Hands each option and operand to `take` in command-line order. The exit
// status when the run ends on the command line: the help printed, or a
// usage error, the parser's or the taker's, told; nothing to go on.
std::optional<int> read_command_line(int argc, char **argv, const command_syntax &syntax,
                                     const argument_taker &take);

// Prints a help text on standard output; returns exit_clean, or
// exit_trouble when it cannot be written.
int print_help(std::string_view text);
