// SPDX-License-Identifier: MIT
// The console: a terminal that expects UTF-8 gets the Shift-JIS texts and
// echoed lines converted on the way out; any other standard output gets the
// bytes as they are.
#include "console.h"

#include "platform.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <clocale>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD"; // U+FFFD

iconv_t converter_of(const console_converter &terminal)
{
    return static_cast<iconv_t>(terminal.converter);
}

// "UTF-8" or "utf8", in any case.
bool names_utf8(std::string_view codeset)
{
    std::string_view utf8 = "utf8";
    std::size_t matched = 0;
    for (char c : codeset) {
        if (c == '-')
            continue;
        if (matched == utf8.size() || std::tolower(static_cast<unsigned char>(c)) != utf8[matched])
            return false;
        matched++;
    }
    return matched == utf8.size();
}

// The codeset of a locale name such as "ja_JP.UTF-8@euro".
std::string_view codeset_of(std::string_view locale_name)
{
    std::size_t dot = locale_name.find('.');
    if (dot == std::string_view::npos)
        return {};
    std::string_view codeset = locale_name.substr(dot + 1);
    return codeset.substr(0, codeset.find('@'));
}

// The locale named in the environment, as setlocale would choose it.
std::string_view locale_in_environment()
{
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char *value = std::getenv(variable); value && *value)
            return value;
    return {};
}

// Whether the user's locale, set or only named when it is not installed,
// is UTF-8.
bool locale_is_utf8(const char *set_locale)
{
    return names_utf8(set_locale ? nl_langinfo(CODESET) : codeset_of(locale_in_environment()));
}

// UTF-8 collected for one write to the terminal.
struct utf8_buffer {
    char bytes[1024];
    char *end = bytes;
    std::size_t room = sizeof bytes;
};

bool write_out(console_converter &terminal, utf8_buffer &buffer)
{
    bool written = sink_write(terminal.out, {buffer.bytes, static_cast<std::size_t>(buffer.end - buffer.bytes)});
    buffer.end = buffer.bytes;
    buffer.room = sizeof buffer.bytes;
    return written;
}

bool put_replacement(console_converter &terminal, utf8_buffer &buffer)
{
    if (buffer.room < replacement.size() && !write_out(terminal, buffer))
        return false;
    std::memcpy(buffer.end, replacement.data(), replacement.size());
    buffer.end += replacement.size();
    buffer.room -= replacement.size();
    return true;
}

// Converts and writes `cp932`; a lead byte at its very end waits in
// `pending`. Any error but the three that iconv documents for its input
// and output ends the conversion.
bool convert(console_converter &terminal, std::string_view cp932)
{
    utf8_buffer buffer;
    char *from = const_cast<char *>(cp932.data());
    std::size_t left = cp932.size();
    while (left > 0) {
        if (iconv(converter_of(terminal), &from, &left, &buffer.end, &buffer.room) != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            if (!write_out(terminal, buffer))
                return false;
        } else if (errno == EILSEQ) {
            if (!put_replacement(terminal, buffer))
                return false;
            from++;
            left--;
        } else if (errno == EINVAL) {
            terminal.pending = *from;
            terminal.has_pending = true;
            left = 0;
        } else {
            return false;
        }
    }
    return write_out(terminal, buffer);
}

} // namespace

byte_sink console_sink(console_converter &terminal, int fd)
{
    byte_sink direct = descriptor_sink(fd);
    if (!platform_is_terminal(fd))
        return direct;
    const char *set_locale = std::setlocale(LC_CTYPE, ""); // the character set the terminal expects
    if (!locale_is_utf8(set_locale) || !converter_open(terminal, direct))
        return direct;
    return {sink_kind::converted_console, -1, nullptr, &terminal};
}

bool converter_open(console_converter &terminal, byte_sink out)
{
    iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    terminal = console_converter{};
    terminal.converter = converter;
    terminal.out = out;
    return true;
}

bool converter_write(console_converter &terminal, std::string_view cp932)
{
    while (terminal.has_pending && !cp932.empty()) {
        const char pair[2] = {terminal.pending, cp932.front()};
        terminal.has_pending = false;
        if (!convert(terminal, {pair, sizeof pair}))
            return false;
        cp932.remove_prefix(1);
    }
    return convert(terminal, cp932);
}

bool converter_write_verbatim(console_converter &terminal, std::string_view text)
{
    return sink_write(terminal.out, text);
}

bool converter_finish(console_converter &terminal)
{
    bool unfinished = terminal.has_pending;
    terminal.has_pending = false;
    return !unfinished || sink_write(terminal.out, replacement);
}

void converter_close(console_converter &terminal)
{
    if (terminal.converter)
        iconv_close(converter_of(terminal));
    terminal.converter = nullptr;
}
