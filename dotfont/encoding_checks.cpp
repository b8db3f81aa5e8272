// SPDX-License-Identifier: MIT
// Encoding checks.
#include "encoding_checks.h"

#include "shift_jis.h"

namespace {

// The bytes of the UTF-8 sequence at text[at]: 2 to 4 for a valid
// multibyte one, 1 for an ASCII byte, 0 for anything else.
std::size_t utf8_sequence_size(std::string_view text, std::size_t at)
{
    auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    std::size_t size = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
    if (size == 0 || at + size > text.size())
        return 0;
    for (std::size_t i = 1; i < size; i++)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 0;
    return size;
}

// Where the first multibyte sequence of a line that is valid UTF-8 starts;
// npos when the line is not UTF-8 or is ASCII only.
std::size_t first_utf8_sequence(std::string_view text)
{
    std::size_t first = std::string_view::npos;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t size = utf8_sequence_size(text, at);
        if (size == 0)
            return std::string_view::npos;
        if (size > 1 && first == std::string_view::npos)
            first = at;
        at += size;
    }
    return first;
}

std::size_t first_invalid_sjis(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t size = sjis_char_size(text, at);
        if (size == 0)
            return at;
        at += size;
    }
    return std::string_view::npos;
}

// The two commands that convert the file, "iconv ... font.txt >
// font-sjis.txt" and "dotfont import font.txt -o font-sjis.txt"; a name
// that the terminal would show differently is left out.
std::string conversion_commands(std::string_view file_name)
{
    std::string name(file_name);
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x80 || c == ' ' || c == '\'' || c == '"')
            name = "font.txt";
    if (name == "-")
        name = "font.txt";
    std::size_t dot = name.rfind('.');
    std::size_t slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == 0)
        dot = name.size();
    std::string converted = name.substr(0, dot) + "-sjis" + name.substr(dot);
    return "iconv -f UTF-8 -t CP932 " + name + " > " + converted + ", or dotfont import " + name + " -o " + converted;
}

} // namespace

void check_encoding(const source_line &line, bool drawn, std::string_view file_name, bool &file_is_utf8,
                    std::vector<diagnostic> &out)
{
    if (file_is_utf8 || is_plainly_sjis(line.text, drawn ? 16 : 0))
        return;
    std::size_t invalid = first_invalid_sjis(line.text);
    if (invalid == std::string_view::npos)
        return;
    if (std::size_t utf8_at = first_utf8_sequence(line.text); utf8_at != std::string_view::npos) {
        file_is_utf8 = true;
        out.push_back(
            diagnostic_on(diagnostic_kind::utf8, line, utf8_at,
                          "this file is UTF-8, not Shift-JIS: dotasm finds no '\x81\x97' in it and writes every "
                          "row as clear; convert it first: " +
                              conversion_commands(file_name)));
        return;
    }
    out.push_back(diagnostic_on(diagnostic_kind::invalid_sjis, line, invalid,
                                describe_char(line.text, invalid, 0) +
                                    " begins no Shift-JIS character: dotasm copies it as it stands, and a cell that "
                                    "holds it is clear"));
}

void check_dropped_bytes(const source_line &line, std::vector<diagnostic> &out)
{
    if (line.crs_removed > 0) {
        std::string more = line.crs_removed > 1 ? " (" + std::to_string(line.crs_removed) + " in this line)" : "";
        out.push_back(diagnostic_on(diagnostic_kind::lone_cr, line, line.first_cr_at,
                                    "a CR that ends no line stood here: dotasm removes it" + more));
    }
    if (line.cut_at_nul)
        out.push_back(diagnostic_on(diagnostic_kind::nul_byte, line, line.text.size(),
                                    "a NUL byte: dotasm drops the rest of this line, its line end included"));
}
