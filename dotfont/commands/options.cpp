// SPDX-License-Identifier: MIT
// The option parser.
#include "commands/options.h"

namespace {

parsed_arg failure(std::string error)
{
    return {arg_kind::error, nullptr, {}, std::move(error)};
}

// Names must match in full; a shortened "--out" does not find "output". The test for an empty
// long_name keeps "--=x", whose name part is empty, from matching a rule that has only a short
// name.
const option_rule *find_long(std::span<const option_rule> rules, std::string_view name)
{
    for (const option_rule &rule : rules)
        if (!rule.long_name.empty() && rule.long_name == name)
            return &rule;
    return nullptr;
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
bool take_next_value(option_parser &parser, parsed_arg &arg)
{
    // Moving next past the value keeps it from being read again as an argument: in "-o -q", "-q"
    // becomes the value of -o.
    if (parser.next >= parser.argc)
        return false;
    arg.value = parser.argv[parser.next++];
    return true;
}

parsed_arg long_option(option_parser &parser, std::span<const option_rule> rules, std::string_view body)
{
    // Only the first '=' splits, so "output=a=b" gives the value "a=b". Without one, equals is
    // npos and substr takes the whole body as the name.
    std::size_t equals = body.find('=');
    std::string_view name = body.substr(0, equals);
    const option_rule *rule = find_long(rules, name);
    if (!rule)
        return failure("unknown option '--" + std::string(name) + "'");
    parsed_arg arg{arg_kind::option, rule, {}, {}};
    if (equals != std::string_view::npos) {
        if (!rule->takes_value)
            return failure("option '--" + std::string(name) + "' takes no value");
        // "--output=" gives an empty value and does not reach for the next argument.
        arg.value = body.substr(equals + 1);
    } else if (rule->takes_value && !take_next_value(parser, arg)) {
        return failure("option '--" + std::string(name) + "' needs a value");
    }
    return arg;
}

parsed_arg short_option(option_parser &parser, std::span<const option_rule> rules)
{
    // Needs a non-empty group, which next_arg ensures: it tests grouped first, and a lone "-" has
    // already been returned as an operand.
    char name = parser.grouped.front();
    parser.grouped.remove_prefix(1);
    const option_rule *rule = find_short(rules, name);
    if (!rule)
        return failure(std::string("unknown option '-") + name + "'");
    parsed_arg arg{arg_kind::option, rule, {}, {}};
    if (!rule->takes_value)
        return arg;
    if (!parser.grouped.empty()) { // "-ovalue"
        arg.value = parser.grouped;
        // Without this the next call would read the letters of the value as flags. From "-qofile",
        // q is taken first, then o with "file".
        parser.grouped = {};
    } else if (!take_next_value(parser, arg)) {
        return failure(std::string("option '-") + name + "' needs a value");
    }
    return arg;
}

} // namespace

option_parser start_options(int argc, char **argv)
{
    return {argc, argv, 1, {}, false};
}

parsed_arg next_arg(option_parser &parser, std::span<const option_rule> rules)
{
    // A started group is finished before the next argument is looked at, which keeps command-line
    // order.
    if (!parser.grouped.empty())
        return short_option(parser, rules);
    if (parser.next >= parser.argc)
        return {};
    std::string_view arg = parser.argv[parser.next++];
    if (parser.options_ended || arg == "-" || !arg.starts_with('-'))
        return {arg_kind::operand, nullptr, arg, {}};
    if (arg == "--") {
        parser.options_ended = true;
        // Recurses once at most, because options_ended makes the next argument an operand, even a
        // second "--".
        return next_arg(parser, rules);
    }
    if (arg.starts_with("--"))
        return long_option(parser, rules, arg.substr(2));
    parser.grouped = arg.substr(1);
    return short_option(parser, rules);
}
