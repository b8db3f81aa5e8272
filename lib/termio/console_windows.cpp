// SPDX-License-Identifier: MIT
// The console on Windows: a console gets the Shift-JIS texts and echoed
// lines as UTF-16 through WriteConsoleW, so that it shows them whatever its
// code page; redirected output (a file, a pipe, NUL) gets the bytes as they
// are, or, for dotfont's text (locale_sink), the console's code page. The
// interface is console.h's, the target UTF-16 instead of UTF-8.
#include "console.h"

#include "platform.h"
#include "platform_windows.h"
#include "text_conversion_windows.h"

#include <io.h>
#include <windows.h>

namespace {

constexpr wchar_t replacement = L'\uFFFD';

bool is_lead_byte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The single bytes that are characters: ASCII and half-width katakana. The
// system's table gives characters of its own for 0x80, 0xA0 and 0xFD to
// 0xFF, which are none in Shift-JIS.
bool is_single_character(unsigned char c)
{
    return c < 0x80 || (c >= 0xA1 && c <= 0xDF);
}

// Appends the character of `length` bytes at p; false when there is none.
bool append_character(const char *p, int length, std::wstring &to)
{
    wchar_t wide[2];
    int n = MultiByteToWideChar(shift_jis_code_page, MB_ERR_INVALID_CHARS, p, length, wide, 2);
    if (n <= 0)
        return false;
    to.append(wide, static_cast<std::size_t>(n));
    return true;
}

// Converts whole characters, one call each, and returns where a lead byte
// at the end is left over.
std::size_t convert_characters(std::string_view cp932, std::wstring &to)
{
    std::size_t at = 0;
    while (at < cp932.size()) {
        unsigned char c = static_cast<unsigned char>(cp932[at]);
        bool lead = is_lead_byte(c);
        if (lead && at + 1 == cp932.size())
            break;
        int length = lead ? 2 : 1;
        if ((lead || is_single_character(c)) && append_character(cp932.data() + at, length, to)) {
            at += static_cast<std::size_t>(length);
        } else {
            to += replacement;
            at++;
        }
    }
    return at;
}

bool write_console(HANDLE console, std::wstring_view text)
{
    constexpr std::size_t most_per_call = 8192; // older consoles refuse larger writes
    while (!text.empty()) {
        DWORD written = 0;
        DWORD size = static_cast<DWORD>(text.size() < most_per_call ? text.size() : most_per_call);
        if (!WriteConsoleW(console, text.data(), size, &written, nullptr) || written == 0)
            return false;
        text.remove_prefix(written);
    }
    return true;
}

// Text mode as Windows programs write a file: every LF as CR LF.
std::wstring with_crlf(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        if (c == L'\n')
            out += L'\r';
        out += c;
    }
    return out;
}

bool write_out(console_converter &terminal, std::wstring_view text)
{
    if (terminal.code_page != 0)
        return sink_write(terminal.out, text_in_code_page(with_crlf(text), terminal.code_page));
    return write_console(reinterpret_cast<HANDLE>(_get_osfhandle(terminal.out.fd)), text);
}

byte_sink converting_sink(console_converter &terminal)
{
    byte_sink converted;
    converted.kind = sink_kind::converted_console;
    converted.terminal = &terminal;
    return converted;
}

} // namespace

std::wstring utf16_of_cp932(console_converter &console, std::string_view cp932)
{
    std::wstring out;
    if (console.has_pending && !cp932.empty()) {
        const char pair[2] = {console.pending, cp932.front()};
        console.has_pending = false;
        if (append_character(pair, 2, out))
            cp932.remove_prefix(1);
        else
            out += replacement;
    }
    std::size_t converted = convert_characters(cp932, out);
    if (converted < cp932.size()) {
        console.pending = cp932.back();
        console.has_pending = true;
    }
    return out;
}

byte_sink console_sink(console_converter &terminal, int fd)
{
    byte_sink direct = descriptor_sink(fd);
    if (!platform_is_terminal(fd) || !converter_open(terminal, direct))
        return direct;
    return converting_sink(terminal);
}

UINT redirected_text_code_page()
{
    UINT console = GetConsoleOutputCP();
    return console != 0 ? console : GetOEMCP();
}

// dotfont's text: on a console as console_sink gives it; redirected, in
// redirected_text_code_page() with CR LF line ends, a file name (written
// verbatim, in UTF-8) included.
byte_sink locale_sink(console_converter &terminal, int fd)
{
    if (platform_is_terminal(fd))
        return console_sink(terminal, fd);
    converter_open(terminal, descriptor_sink(fd));
    terminal.code_page = redirected_text_code_page();
    terminal.unicode = terminal.code_page == CP_UTF8;
    return converting_sink(terminal);
}

bool converter_open(console_converter &terminal, byte_sink out)
{
    terminal = console_converter{};
    terminal.unicode = true;
    terminal.out = out;
    return true;
}

bool converter_write(console_converter &terminal, std::string_view cp932)
{
    return write_out(terminal, utf16_of_cp932(terminal, cp932));
}

// A file name as typed: the platform layer gives it in UTF-8.
bool converter_write_verbatim(console_converter &terminal, std::string_view text)
{
    return write_out(terminal, utf16_of_utf8(text));
}

bool converter_finish(console_converter &terminal)
{
    bool unfinished = terminal.has_pending;
    terminal.has_pending = false;
    return !unfinished || write_out(terminal, {&replacement, 1});
}

void converter_close(console_converter &)
{
}
