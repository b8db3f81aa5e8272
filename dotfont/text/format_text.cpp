// SPDX-License-Identifier: MIT
// A translated text's arguments put in their places.
#include "text/translation.h"

#include "text/number_parsing.h"

namespace {

// The argument a directive at `at` (just after its '%') names, and where
// the text goes on after it; false for what is no directive of ours.
bool read_directive(std::string_view format, std::size_t &at, std::size_t &sequential, std::size_t &index)
{
    if (format.substr(at, 1) == "s") {
        index = sequential++;
        at++;
        return true;
    }
    std::size_t dollar = format.find("$s", at);
    if (dollar == std::string_view::npos)
        return false;
    int position = 0;
    if (!parse_number(format.substr(at, dollar - at), 1, 99, position))
        return false;
    index = static_cast<std::size_t>(position - 1);
    at = dollar + 2;
    return true;
}

} // namespace

std::string format_text(std::string_view format, std::initializer_list<std::string_view> arguments)
{
    std::string text;
    std::size_t size = format.size(); // at least: one allocation, not one for each growth
    for (std::string_view argument : arguments)
        size += argument.size();
    text.reserve(size);
    std::size_t sequential = 0;
    for (std::size_t at = 0; at < format.size();) {
        std::size_t percent = format.find('%', at);
        text.append(format.substr(at, percent - at));
        if (percent == std::string_view::npos)
            break;
        at = percent + 1;
        std::size_t after = at, index = 0;
        if (format.substr(at, 1) == "%") {
            text += '%';
            at++;
        } else if (read_directive(format, after, sequential, index) && index < arguments.size()) {
            text.append(arguments.begin()[index]);
            at = after;
        } else { // no directive of ours: the text as it is
            text += '%';
        }
    }
    return text;
}

std::string format_count(const char *singular, const char *plural, long count)
{
    return format_text(translated_plural(singular, plural, static_cast<unsigned long>(count)), {std::to_string(count)});
}
