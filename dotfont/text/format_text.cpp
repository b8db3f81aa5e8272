// SPDX-License-Identifier: MIT
// A translated text's arguments put in their places.
#include "text/translation.h"

#include "output/piece_copy.h"
#include "text/decimal_text.h"
#include "text/number_parsing.h"

namespace {

// The argument a directive at `at` (just after its '%') names, and where
// the text goes on after it; false for what is no directive of ours.
bool read_directive(std::string_view format, std::size_t &at, std::size_t &sequential, std::size_t &index)
{
    if (at < format.size() && format[at] == 's') {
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

namespace {

// Calls `put` with each piece of the text, in order: the runs of the
// format between its directives, and the arguments that they name.
template <typename Put>
void for_each_piece(std::string_view format, std::initializer_list<std::string_view> arguments, Put put)
{
    std::size_t sequential = 0;
    for (std::size_t at = 0;;) {
        std::size_t percent = format.find('%', at);
        if (percent == std::string_view::npos) {
            put(format.substr(at));
            return;
        }
        put(format.substr(at, percent - at));
        at = percent + 1;
        std::size_t after = at, index = 0;
        if (at < format.size() && format[at] == '%') {
            put("%");
            at++;
        } else if (read_directive(format, after, sequential, index) && index < arguments.size()) {
            put(arguments.begin()[index]);
            at = after;
        } else { // no directive of ours: the text as it is
            put("%");
        }
    }
}

} // namespace

// Copied into a string sized once to what the text takes unless an
// argument is named twice: one reading of the format, and at most one
// allocation.
void format_text_into(std::string &text, std::string_view format, std::initializer_list<std::string_view> arguments)
{
    std::size_t size = format.size();
    for (std::string_view argument : arguments)
        size += argument.size();
    text.resize(size);
    std::size_t used = 0;
    for_each_piece(format, arguments, [&text, &used](std::string_view piece) {
        if (piece.size() > text.size() - used)
            text.resize(text.size() + piece.size());
        copy_piece(text.data() + used, piece);
        used += piece.size();
    });
    text.resize(used);
}

std::string format_text(std::string_view format, std::initializer_list<std::string_view> arguments)
{
    std::string text;
    format_text_into(text, format, arguments);
    return text;
}

void format_count_into(std::string &text, const char *singular, const char *plural, long count)
{
    format_text_into(text, translated_plural(singular, plural, static_cast<unsigned long>(count)),
                     {decimal_text(count)});
}

std::string format_count(const char *singular, const char *plural, long count)
{
    std::string text;
    format_count_into(text, singular, plural, count);
    return text;
}
