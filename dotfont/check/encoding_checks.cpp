// SPDX-License-Identifier: MIT
// Encoding checks.
#include "check/encoding_checks.h"

#include "text/shift_jis.h"
#include "text/translation.h"

#include <algorithm>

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

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";
constexpr std::string_view utf8_at = "\xEF\xBC\xA0";    // '＠'
constexpr std::string_view utf8_space = "\xE3\x80\x80"; // '　'

// Whether every character of a UTF-8 line beyond ASCII is '＠' or '　',
// which iconv converts to CP932 whatever the system.
bool only_cells_beyond_ascii(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t size = utf8_sequence_size(text, at);
        std::string_view c = text.substr(at, size);
        if (size > 1 && c != utf8_at && c != utf8_space)
            return false;
        at += size;
    }
    return true;
}

// A name for the commands, which the user pastes into a shell: one with
// any character but letters, digits and "._/+-" (which a shell or the
// terminal would take otherwise) is left out for "font.txt".
std::string command_name(std::string_view file_name)
{
    auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("._/+-").find(c) != std::string_view::npos;
    };
    bool usable = !file_name.empty() && file_name != "-" && file_name.front() != '-' &&
                  std::all_of(file_name.begin(), file_name.end(), plain);
    return usable ? std::string(file_name) : "font.txt";
}

// "font-sjis.txt" for "font.txt".
std::string converted_name(const std::string &name)
{
    std::size_t dot = name.rfind('.');
    std::size_t slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == 0 || dot == slash + 1)
        dot = name.size();
    return name.substr(0, dot) + "-sjis" + name.substr(dot);
}

// "dotfont import font.txt -o font-sjis.txt", which mends every mix, and
// iconv's command where it works too.
std::string conversion_commands(const encoding_state &state, bool with_iconv)
{
    std::string name = command_name(state.file_name), converted = converted_name(name);
    std::string commands = "dotfont import " + name + " -o " + converted;
    if (with_iconv)
        commands += format_text(_(", or %s"), {"iconv -f UTF-8 -t CP932 " + name + " > " + converted});
    return commands;
}

// A UTF-8 line: told on its own in a Shift-JIS file, and held for the
// file's verdict while the file is UTF-8 so far.
void tell_utf8_line(const source_line &line, std::size_t first, encoding_state &state, std::vector<diagnostic> &out)
{
    if (state.text == file_text::not_known) {
        state.text = file_text::utf8;
        state.verdict = diagnostic_on(diagnostic_kind::utf8, line, first, "");
        state.verdict.quoted_utf8 = true;
    }
    std::size_t at = line.text.find(utf8_at);
    std::string message =
        at == std::string_view::npos
            ? std::string(_("this line is written in UTF-8, not Shift-JIS: dotasm copies its bytes as they stand"))
            : format_text(_("'%s' written in UTF-8 here: dotasm sees no dot in it"), {full_width_at});
    if (!state.fix_named)
        message += format_text(_("; %s rewrites every line in Shift-JIS"), {conversion_commands(state, false)});
    state.fix_named = true;
    diagnostic d = diagnostic_on(diagnostic_kind::invalid_sjis, line, at == std::string_view::npos ? first : at,
                                 std::move(message));
    d.utf8_line = true;
    d.quoted_utf8 = true;
    out.push_back(std::move(d));
}

bool starts_utf16(std::string_view text)
{
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

} // namespace

bool check_encoding(const source_line &line, bool drawn, encoding_state &state, std::vector<diagnostic> &out)
{
    if (drawn)
        note_drawn_row(state);
    if (is_plainly_sjis(line.text, drawn ? 16 : 0))
        return false;
    if (line.number == 1 && line.text.starts_with(utf8_bom)) { // reads as Shift-JIS too, but was never meant so
        state.bom = true;
        state.iconv_converts = false; // iconv stops at the mark, which CP932 lacks
        tell_utf8_line(line, 0, state, out);
        return true;
    }
    std::size_t invalid = first_invalid_sjis(line.text);
    std::size_t utf8_from = first_utf8_sequence(line.text);
    if (utf8_from != std::string_view::npos && !only_cells_beyond_ascii(line.text))
        state.iconv_converts = false;
    if (invalid == std::string_view::npos) { // Shift-JIS, and maybe UTF-8 as well
        if (utf8_from == std::string_view::npos)
            note_drawn_row(state);
        return false;
    }
    if (utf8_from != std::string_view::npos) {
        tell_utf8_line(line, utf8_from, state, out);
        return true;
    }
    state.iconv_converts = false;
    out.push_back(diagnostic_on(diagnostic_kind::invalid_sjis, line, invalid,
                                format_text(_("%s begins no Shift-JIS character: dotasm copies it as it stands, "
                                              "and a cell that holds it is clear"),
                                            {describe_char(line.text, invalid, 0)})));
    return false;
}

bool check_utf16(const source_line &line, encoding_state &state, std::vector<diagnostic> &out)
{
    if (state.text == file_text::utf16)
        return true;
    // Without a byte-order mark, a NUL after or before every ASCII byte
    // cuts each of the first two lines at its first or second byte.
    bool cut_short = line.cut_at_nul && line.text.size() <= 1;
    if (line.number == 1) {
        state.first_line_cut = cut_short;
        state.first_line = line.text;
    }
    bool utf16 = line.number == 1 ? line.cut_at_nul && starts_utf16(line.text)
                                  : line.number == 2 && state.first_line_cut && cut_short;
    if (!utf16)
        return false;
    state.text = file_text::utf16;
    out.push_back(diagnostic_at(diagnostic_kind::utf16, 1, 1,
                                format_text(_("this file is UTF-16, not Shift-JIS: dotasm ends each line at its "
                                              "first NUL byte and finds no '%s'; convert it first: %s"),
                                            {full_width_at, conversion_commands(state, false)}),
                                state.first_line));
    return true;
}

void settle_utf8(encoding_state &state, std::vector<diagnostic> &ready)
{
    if (state.text != file_text::utf8)
        return;
    auto first = std::find_if(ready.begin(), ready.end(), [](const diagnostic &d) { return d.utf8_line; });
    std::size_t at = static_cast<std::size_t>(first - ready.begin());
    std::erase_if(ready, [](const diagnostic &d) { return d.utf8_line; });
    state.verdict.message =
        format_text(state.bom ? _("this file is UTF-8 with a byte-order mark, not Shift-JIS: dotasm finds no '%s' in "
                                  "it and writes every row as clear; convert it first: %s")
                              : _("this file is UTF-8, not Shift-JIS: dotasm finds no '%s' in it and writes every row "
                                  "as clear; convert it first: %s"),
                    {full_width_at, conversion_commands(state, state.iconv_converts)});
    ready.insert(ready.begin() + static_cast<std::ptrdiff_t>(std::min(at, ready.size())), state.verdict);
}

void check_dropped_bytes(const source_line &line, std::vector<diagnostic> &out)
{
    if (line.crs_removed > 0) {
        std::string message = _("a CR that ends no line stood here: dotasm removes it");
        if (line.crs_removed > 1)
            message += format_text(_(" (%s in this line)"), {std::to_string(line.crs_removed)});
        out.push_back(diagnostic_on(diagnostic_kind::lone_cr, line, line.first_cr_at, std::move(message)));
    }
    if (line.cut_at_nul)
        out.push_back(diagnostic_on(diagnostic_kind::nul_byte, line, line.text.size(),
                                    _("a NUL byte: dotasm drops the rest of this line, its line end included")));
}
