// SPDX-License-Identifier: MIT
// The console: a terminal that expects UTF-8 gets the Shift-JIS texts and
// echoed lines converted on the way out; any other standard output gets the
// bytes as they are. dotfont's text is converted into the locale's
// character set wherever it goes.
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
#include <string>

namespace {

constexpr std::string_view unicode_replacement = "\xEF\xBF\xBD"; // U+FFFD

std::string_view replacement_of(const console_converter &terminal)
{
    return terminal.unicode ? unicode_replacement : "?";
}

iconv_t converter_of(const console_converter &terminal)
{
    return static_cast<iconv_t>(terminal.converter);
}

// Whether a character set's name is `name`, which is in lower case without
// '-' or '_', as "UTF-8", "utf8" and "Utf_8" all are "utf8".
bool codeset_is(std::string_view codeset, std::string_view name)
{
    std::size_t matched = 0;
    for (char c : codeset) {
        if (c == '-' || c == '_')
            continue;
        if (matched == name.size() || std::tolower(static_cast<unsigned char>(c)) != name[matched])
            return false;
        matched++;
    }
    return matched == name.size();
}

bool names_utf8(std::string_view codeset)
{
    return codeset_is(codeset, "utf8");
}

// Shift-JIS under any of its names, or ASCII, the C locale's (or none
// named): text in them is written as it is.
bool takes_shift_jis_as_is(std::string_view codeset)
{
    for (std::string_view name :
         {"", "ansix3.41968", "ascii", "usascii", "646", "shiftjis", "sjis", "cp932", "windows31j", "mskanji"})
        if (codeset_is(codeset, name))
            return true;
    return false;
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

// The character set of the user's locale, or the one its name tells when
// it is not installed. The locale is only looked at: the program's own is
// put back, so that the bytes of a font keep meaning what they do. (Through
// setlocale, not newlocale, which glibc lets leak under LOCPATH.)
std::string locale_codeset()
{
    std::string own = std::setlocale(LC_CTYPE, nullptr);
    if (!std::setlocale(LC_CTYPE, ""))
        return std::string(codeset_of(locale_in_environment()));
    std::string codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, own.c_str());
    return codeset;
}

// Converted text collected for one write: room for most of what a flush
// of the console gives, so that the screen takes few writes.
struct converted_buffer {
    char bytes[64 * 1024];
    char *end = bytes;
    std::size_t room = sizeof bytes;
};

bool write_out(console_converter &terminal, converted_buffer &buffer)
{
    bool written = sink_write(terminal.out, {buffer.bytes, static_cast<std::size_t>(buffer.end - buffer.bytes)});
    buffer.end = buffer.bytes;
    buffer.room = sizeof buffer.bytes;
    return written;
}

bool put_replacement(console_converter &terminal, converted_buffer &buffer)
{
    std::string_view replacement = replacement_of(terminal);
    if (buffer.room < replacement.size() && !write_out(terminal, buffer))
        return false;
    std::memcpy(buffer.end, replacement.data(), replacement.size());
    buffer.end += replacement.size();
    buffer.room -= replacement.size();
    return true;
}

// Whether text starts with the two bytes of a Shift-JIS character.
bool starts_with_pair(const char *text, std::size_t size)
{
    if (size < 2)
        return false;
    auto lead = static_cast<unsigned char>(text[0]), trail = static_cast<unsigned char>(text[1]);
    return ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) &&
           ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC));
}

// The bytes that one replacement each stands for where iconv stops at
// EILSEQ: a wrong byte; but a whole character, which keeps its two
// columns, that a character set other than Unicode cannot hold (Unicode
// holds every one, as dotasm's console has always shown).
std::size_t bytes_replaced(const console_converter &terminal, const char *from, std::size_t left)
{
    return !terminal.unicode && starts_with_pair(from, left) ? 2 : 1;
}

// Converts and writes `cp932`; a lead byte at its very end waits in
// `pending`. Any error but the three that iconv documents for its input
// and output ends the conversion.
bool convert(console_converter &terminal, std::string_view cp932)
{
    converted_buffer buffer;
    char *from = const_cast<char *>(cp932.data());
    std::size_t left = cp932.size();
    while (left > 0) {
        if (iconv(converter_of(terminal), &from, &left, &buffer.end, &buffer.room) != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            if (!write_out(terminal, buffer))
                return false;
        } else if (errno == EILSEQ) {
            for (std::size_t replaced = bytes_replaced(terminal, from, left); replaced > 0; replaced--) {
                if (!put_replacement(terminal, buffer))
                    return false;
                from++;
                left--;
            }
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

bool open_converter(console_converter &terminal, byte_sink out, const char *codeset)
{
    iconv_t converter = iconv_open(codeset, "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    terminal = console_converter{};
    terminal.converter = converter;
    terminal.unicode = names_utf8(codeset);
    terminal.out = out;
    return true;
}

// fd through `terminal` into `codeset`, or straight when iconv cannot.
byte_sink converting_sink(console_converter &terminal, int fd, const char *codeset)
{
    byte_sink direct = descriptor_sink(fd);
    if (!open_converter(terminal, direct, codeset))
        return direct;
    return {sink_kind::converted_console, -1, nullptr, &terminal};
}

} // namespace

byte_sink console_sink(console_converter &terminal, int fd)
{
    if (!platform_is_terminal(fd) || !names_utf8(locale_codeset())) // the character set the terminal expects
        return descriptor_sink(fd);
    return converting_sink(terminal, fd, "UTF-8");
}

byte_sink locale_sink(console_converter &terminal, int fd)
{
    std::string codeset = locale_codeset();
    if (takes_shift_jis_as_is(codeset))
        return descriptor_sink(fd);
    return converting_sink(terminal, fd, names_utf8(codeset) ? "UTF-8" : codeset.c_str());
}

bool converter_open(console_converter &terminal, byte_sink out)
{
    return open_converter(terminal, out, "UTF-8");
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
    return !unfinished || sink_write(terminal.out, replacement_of(terminal));
}

void converter_close(console_converter &terminal)
{
    if (terminal.converter)
        iconv_close(converter_of(terminal));
    terminal.converter = nullptr;
}
