// SPDX-License-Identifier: MIT
// GNU-style options for the subcommands: "--name=value", "--name value",
// "-o value", "-ovalue", short flags grouped as "-qv", and "--" to end the
// options. An argument that is not an option, "-" included, is an operand.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct option_rule {
    std::string_view long_name; // without "--"; empty for none
    char short_name = 0;        // 0 for none
    bool takes_value = false;
};

struct option_parser {
    int argc = 0;
    char **argv = nullptr;    // argv[0] names the subcommand
    int next = 1;             // the argument to look at next
    std::string_view grouped; // short flags still to take from "-qv"
    bool options_ended = false;
};

enum class arg_kind { option, operand, done, error };

struct parsed_arg {
    arg_kind kind = arg_kind::done;
    const option_rule *option = nullptr; // for arg_kind::option
    std::string_view value;              // the option's value, or the operand
    std::string error;                   // for arg_kind::error, e.g. "unknown option '--x'"
};

option_parser start_options(int argc, char **argv);

// The next option or operand, in command-line order.
parsed_arg next_arg(option_parser &parser, std::span<const option_rule> rules);
