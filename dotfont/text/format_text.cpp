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

// A piece of a text: a run of its format, or a directive and the index of
// the argument it names.
struct piece_place {
    std::size_t start, size;
    int argument;
};
constexpr int no_argument = -1;

// Calls `take` with each piece of the text, in order: the runs of the
// format between its directives, and the directives, each with the index
// of the argument it names (which the text may lack).
template <typename Take>
void for_each_piece(std::string_view format, Take take)
{
    std::size_t sequential = 0;
    for (std::size_t at = 0;;) {
        std::size_t percent = format.find('%', at);
        if (percent == std::string_view::npos) {
            take({at, format.size() - at, no_argument});
            return;
        }
        take({at, percent - at, no_argument});
        at = percent + 1;
        std::size_t after = at, index = 0;
        if (at < format.size() && format[at] == '%') {
            take({percent, 1, no_argument});
            at++;
        } else if (read_directive(format, after, sequential, index)) {
            take({percent, after - percent, static_cast<int>(index)});
            at = after;
        } else { // no directive of ours: the text as it is
            take({percent, 1, no_argument});
        }
    }
}

// What a piece puts in: a directive of an argument the text lacks stays as
// it is written, as printf's own texts would show it.
std::string_view piece_text(std::string_view format, const piece_place &piece,
                            std::initializer_list<std::string_view> arguments)
{
    auto index = static_cast<std::size_t>(piece.argument);
    if (piece.argument != no_argument && index < arguments.size())
        return arguments.begin()[index];
    return format.substr(piece.start, piece.size);
}

// Copies the pieces that `for_each` gives into `text`, sized once to what
// they take unless an argument is named twice: at most one allocation.
template <typename ForEach>
void put_pieces(std::string &text, std::string_view format, std::initializer_list<std::string_view> arguments,
                ForEach for_each)
{
    std::size_t size = format.size();
    for (std::string_view argument : arguments)
        size += argument.size();
    text.resize(size);
    std::size_t used = 0;
    for_each([&](const piece_place &piece) {
        std::string_view put = piece_text(format, piece, arguments);
        if (put.size() > text.size() - used)
            text.resize(text.size() + put.size());
        copy_piece(text.data() + used, put);
        used += put.size();
    });
    text.resize(used);
}

} // namespace

void format_text_into(std::string &text, std::string_view format, std::initializer_list<std::string_view> arguments)
{
    put_pieces(text, format, arguments, [format](auto take) { for_each_piece(format, take); });
}

read_format read_pieces(const char *format)
{
    read_format read;
    std::string_view whole = format;
    read.text = whole;
    read.whole = whole.size() <= UINT16_MAX;
    if (!read.whole)
        return read;
    for_each_piece(whole, [&read](const piece_place &piece) {
        if (piece.size == 0) // a run between two directives, or at an end
            return;
        if (read.count == read.pieces.size())
            read.whole = false;
        else
            read.pieces[read.count++] = {static_cast<std::uint16_t>(piece.start), static_cast<std::uint16_t>(piece.size),
                                         static_cast<std::int8_t>(piece.argument)};
    });
    return read;
}

void format_read_into(std::string &text, const read_format &format, std::initializer_list<std::string_view> arguments)
{
    if (!format.whole) {
        format_text_into(text, format.text, arguments);
        return;
    }
    put_pieces(text, format.text, arguments, [&format](auto take) {
        for (std::uint8_t i = 0; i < format.count; i++)
            take(piece_place{format.pieces[i].start, format.pieces[i].size, format.pieces[i].argument});
    });
}

std::string format_text(std::string_view format, std::initializer_list<std::string_view> arguments)
{
    std::string text;
    format_text_into(text, format, arguments);
    return text;
}

void format_count_into(std::string &text, const char *singular, const char *plural, long count)
{
    format_read_into(text, translated_plural_format(singular, plural, static_cast<unsigned long>(count)),
                     {decimal_text(count)});
}

std::string format_count(const char *singular, const char *plural, long count)
{
    std::string text;
    format_count_into(text, singular, plural, count);
    return text;
}
