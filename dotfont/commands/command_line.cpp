// SPDX-License-Identifier: MIT
// The option parser.
#include "commands/command_line.h"

#include "commands/exit_status.h"
#include "output/messages.h"
#include "output/text_output.h"
#include "text/shift_jis.h"
#include "text/translation.h"

namespace {

// Turns a subcommand's argv into a stream of options and operands and hands each one to the
// caller's taker. read_command_line loops on next_arg, which passes an argument to long_option or
// short_option, and those look the name up in the caller's table. The position in argv, the rest
// of a short-flag group and the "--" state live in one option_reader shared by these functions.
// The loop stops at the first error, at --help or when the arguments run out, and only the last of
// these gives back an empty optional.
constexpr option_rule help_rule = {"help", 0, false};

struct option_reader {
    int argc = 0;
    char **argv = nullptr;    // argv[0] names the subcommand
    int next = 1;             // the argument to look at next
    // A view into the current argv string. While it is not empty, next_arg serves it before
    // looking at argv again.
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

parsed_arg failure(std::string error)
{
    return {arg_kind::error, nullptr, {}, std::move(error)};
}

const option_rule *find_long(std::span<const option_rule> rules, std::string_view name)
{
    for (const option_rule &rule : rules)
        if (!rule.long_name.empty() && rule.long_name == name)
            return &rule;
    // The caller's table is searched first, so a row named "help" there would win over this shared
    // rule. read_command_line recognises the rule by its address, so the pointer must be to this
    // very object.
    return name == help_rule.long_name ? &help_rule : nullptr;
}

const option_rule *find_short(std::span<const option_rule> rules, char name)
{
    for (const option_rule &rule : rules)
        if (rule.short_name != 0 && rule.short_name == name)
            return &rule;
    return nullptr;
}

// The value of an option that takes one and was given none in its own
// argument: the next argument, whatever it looks like.
bool take_next_value(option_reader &reader, parsed_arg &arg)
{
    if (reader.next >= reader.argc)
        return false;
    // Moving `next` past the value keeps next_arg from reading it again as an option or operand:
    // in "-o --x", "--x" becomes the value of -o.
    arg.value = reader.argv[reader.next++];
    return true;
}

parsed_arg long_option(option_reader &reader, std::span<const option_rule> rules, std::string_view body)
{
    std::size_t equals = body.find('=');
    // Without '=' the position is npos and substr takes the whole body. "style=wide" splits at 5
    // into "style" and "wide", and a later '=' stays in the value.
    std::string_view name = body.substr(0, equals);
    const option_rule *rule = find_long(rules, name);
    if (!rule)
        return failure(format_text(_("unknown option '--%s'"), {name}));
    parsed_arg arg{arg_kind::option, rule, {}, {}};
    if (equals != std::string_view::npos) {
        if (!rule->takes_value)
            return failure(format_text(_("option '--%s' takes no value"), {name}));
        arg.value = body.substr(equals + 1);
    } else if (rule->takes_value && !take_next_value(reader, arg)) {
        return failure(format_text(_("option '--%s' needs a value"), {name}));
    }
    return arg;
}

parsed_arg short_option(option_reader &reader, std::span<const option_rule> rules)
{
    // The letter is copied and removed first, so `grouped` then holds only what follows it: the
    // rest of the group, or the value attached to this option.
    char name = reader.grouped.front();
    reader.grouped.remove_prefix(1);
    const option_rule *rule = find_short(rules, name);
    if (!rule)
        return failure(format_text(_("unknown option '-%s'"), {std::string_view(&name, 1)}));
    parsed_arg arg{arg_kind::option, rule, {}, {}};
    if (!rule->takes_value)
        return arg;
    if (!reader.grouped.empty()) { // "-ovalue"
        arg.value = reader.grouped;
        // The rest of the argument was the value, so it must be cleared, or next_arg would read
        // "value" in "-ovalue" as more flags.
        reader.grouped = {};
    } else if (!take_next_value(reader, arg)) {
        return failure(format_text(_("option '-%s' needs a value"), {std::string_view(&name, 1)}));
    }
    return arg;
}

// The next option or operand, in command-line order.
parsed_arg next_arg(option_reader &reader, std::span<const option_rule> rules)
{
    if (!reader.grouped.empty())
        return short_option(reader, rules);
    if (reader.next >= reader.argc)
        return {};
    std::string_view arg = reader.argv[reader.next++];
    // An empty argument does not start with '-', so it is an operand too. Once the options have
    // ended, even a second "--" comes through here as an operand.
    if (reader.options_ended || arg == "-" || !arg.starts_with('-'))
        return {arg_kind::operand, nullptr, arg, {}};
    if (arg == "--") {
        reader.options_ended = true;
        // The "--" itself is dropped. The call goes no deeper than this, since options_ended now
        // makes the next argument an operand, or there is none left.
        return next_arg(reader, rules);
    }
    if (arg.starts_with("--"))
        return long_option(reader, rules, arg.substr(2));
    reader.grouped = arg.substr(1);
    return short_option(reader, rules);
}

} // namespace

std::optional<int> read_command_line(int argc, char **argv, const command_syntax &syntax,
                                     const argument_taker &take)
{
    option_reader reader{argc, argv, 1, {}, false};
    for (parsed_arg arg; (arg = next_arg(reader, syntax.options)).kind != arg_kind::done;) {
        if (arg.kind == arg_kind::error)
            return usage_error(syntax.subcommand, arg.error);
        // Arguments before --help have already gone to `take`, and an error among them ends the
        // run before the help is reached.
        if (arg.option == &help_rule)
            return print_help(format_text(_(syntax.help), {full_width_at, full_width_space}));
        if (std::string error = take(arg.option, arg.value); !error.empty())
            return usage_error(syntax.subcommand, error);
    }
    return std::nullopt;
}

int print_help(std::string_view text)
{
    text_output out;
    text_open(out, 1);
    text_write(out, text);
    return text_close(out) ? exit_clean : exit_trouble;
}
