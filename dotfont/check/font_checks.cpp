// SPDX-License-Identifier: MIT
// The checks of a whole font source: each line as it comes, each glyph as
// it is completed or dropped, and the file at its end. The diagnostics of
// a glyph's lines wait until the glyph is complete, so that the rows of a
// glyph that dotasm drops are not told of as if they counted.
#include "check/font_checks.h"

#include "check/encoding_checks.h"
#include "glyph_grouping.h"
#include "check/row_checks.h"
#include "text/decimal_text.h"
#include "text/hex_digits.h"
#include "text/shift_jis.h"
#include "source/read_drawn_source.h"
#include "text/translation.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

// The printable ASCII run and the katakana run: a code missing inside
// either moves every later glyph.
struct code_run {
    int first, last;
};
constexpr std::array<code_run, 2> code_runs = {{{0x20, 0x7E}, {0xA1, 0xDF}}};

bool is_header(std::string_view text)
{
    return is_header_line({text, true, false});
}

bool is_row_kind(diagnostic_kind kind)
{
    return kind == diagnostic_kind::shifted_dot || kind == diagnostic_kind::not_a_dot ||
           kind == diagnostic_kind::short_row || kind == diagnostic_kind::long_row || kind == diagnostic_kind::row_remark;
}

// Whether a diagnostic of `kind` is made at all: one that is never
// counted is not; and whether its text is, which only a diagnostic shown
// needs.
bool is_made(const font_checker &checker, diagnostic_kind kind)
{
    return checker.made[static_cast<std::size_t>(kind)];
}

bool is_worded(const font_checker &checker, diagnostic_kind kind)
{
    return checker.worded && is_made(checker, kind);
}

// The glyph's diagnostics, in line order, become ready.
void flush_group(font_checker &checker)
{
    auto before = [](const diagnostic &a, const diagnostic &b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    };
    if (!std::is_sorted(checker.group.begin(), checker.group.end(), before)) // sorting allocates
        std::stable_sort(checker.group.begin(), checker.group.end(), before);
    if (checker.ready.empty()) {
        std::swap(checker.ready, checker.group);
    } else {
        for (diagnostic &d : checker.group)
            checker.ready.push_back(std::move(d));
    }
    checker.group.clear();
    checker.remark_warned = false;
}

} // namespace

std::string dropped_group_message(const dropped_glyph &dropped, std::string_view header, bool ctrl_z)
{
    bool has_header = is_header(dropped.first_text);
    std::string name = glyph_name(dropped.first_text, dropped.first_line);
    decimal_text rows = decimal_text(dropped.lines_read - 1), first_line = decimal_text(dropped.first_line);
    if (dropped.reason == drop_reason::header_came) {
        if (has_header)
            return format_text(_("header '%s' comes after only %s of the 8 rows of %s (line %s): dotasm drops that "
                                 "glyph"),
                               {header, rows, name, first_line});
        return format_text(translated_plural("header '%s' comes after %s line without a header from line %s (a "
                                             "stray ninth row?): dotasm drops it",
                                             "header '%s' comes after %s lines without a header from line %s (a "
                                             "stray ninth row?): dotasm drops them",
                                             static_cast<unsigned long>(dropped.lines_read)),
                           {header, decimal_text(dropped.lines_read), first_line});
    }
    const char *end = ctrl_z ? _("the Ctrl-Z that ends the input") : _("the end of the input");
    if (has_header)
        return format_text(_("%s has only %s of its 8 rows before %s: dotasm drops it"), {name, rows, end});
    if (dropped.lines_read == 1)
        return format_text(_("this line makes no glyph before %s: dotasm drops it"), {end});
    return format_text(_("the %s lines from here make no glyph before %s: dotasm drops them"),
                       {decimal_text(dropped.lines_read), end});
}

namespace {

// The lines of a dropped glyph count for nothing but their bytes.
void drop_group(font_checker &checker, const font_source &source, const source_line *header)
{
    std::erase_if(checker.group, [](const diagnostic &d) { return is_row_kind(d.kind); });
    const dropped_glyph &dropped = source.dropped;
    std::string message = dropped_group_message(dropped, header ? std::string_view(header->text) : "", source.ended_at_ctrl_z);
    if (header)
        checker.group.push_back(
            diagnostic_at(diagnostic_kind::dropped_glyph, header->number, 1, message, header->text));
    else
        checker.group.push_back(
            diagnostic_at(diagnostic_kind::dropped_glyph, dropped.first_line, 1, message, dropped.first_text));
    flush_group(checker);
}

bool in_run(int code)
{
    return std::any_of(code_runs.begin(), code_runs.end(),
                       [code](const code_run &run) { return code >= run.first && code <= run.last; });
}

// Where a glyph sits against its code's place, for a message about it.
// Made again only when the drift changes: after a font drawn twice over,
// every glyph of the second copy sits as far from its code's place.
std::string_view drift_phrase(font_checker &checker, long drift)
{
    std::string &phrase = checker.phrase;
    if (checker.phrase_drift == drift)
        return phrase;
    if (drift > 0)
        format_count_into(phrase, "sits %s place after its code's place in the table",
                          "sits %s places after its code's place in the table", drift);
    else if (drift < 0)
        format_count_into(phrase, "sits %s place before its code's place in the table",
                          "sits %s places before its code's place in the table", -drift);
    else
        phrase = _("is at its code's place in the table");
    checker.phrase_drift = drift;
    return phrase;
}

// A message's string, with the room of one shown before where there is one.
std::string spare_message(font_checker &checker)
{
    if (checker.spare_messages.empty())
        return {};
    std::string message = std::move(checker.spare_messages.back());
    checker.spare_messages.pop_back();
    return message;
}

// The codes of the runs strictly between `low` and `high`: "0x42", "0x42
// to 0x45", "0x7E and 0xA1 to 0xA3".
std::string run_codes_between(int low, int high)
{
    std::string missing;
    for (const code_run &run : code_runs) {
        int first = std::max(run.first, low + 1), last = std::min(run.last, high - 1);
        if (first > last)
            continue;
        if (!missing.empty())
            missing += _(" and ");
        missing += first == last ? hex_code(first) : format_text(_("%s to %s"), {hex_code(first), hex_code(last)});
    }
    return missing;
}

// A glyph that takes a place of the table without being the next code in
// order after the last one placed: the first since then is named when the
// table's drift changes.
void note_filler(font_checker &checker, diagnostic_kind kind, long line)
{
    if (checker.table.first_filler_line == 0) {
        checker.table.first_filler_line = line;
        checker.table.first_filler_kind = kind;
    }
}

// Bits `from` up to, not with, `to` of a word, 0 <= from < to <= 64.
std::uint64_t bits_between(int from, int to)
{
    std::uint64_t below_to = to == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1;
    return below_to & ~((std::uint64_t{1} << from) - 1);
}

// The places of the table from code `low` up to, not with, `high`: each
// code of the runs, and each other code that the font has drawn. Counted
// in the bits of the codes that take a place, a word at a time: a font
// with a code out of order in every glyph asks for it every glyph.
long places_from(const font_checker &checker, int low, int high)
{
    long count = 0;
    for (std::size_t word = 0; word < checker.placed_codes.size(); word++) {
        int first = static_cast<int>(word) * 64;
        int from = std::clamp(low - first, 0, 64), to = std::clamp(high - first, 0, 64);
        if (from >= to)
            continue;
        count += std::popcount(checker.placed_codes[word] & bits_between(from, to));
    }
    return count;
}

// The first glyph drawn with a code: its code then takes a place.
void note_drawn_code(font_checker &checker, std::size_t code, long line)
{
    checker.code_line[code] = line;
    checker.placed_codes[code / 64] |= std::uint64_t{1} << code % 64;
}

// What a code drawn before, or lower than the highest before it, is told,
// into `message`.
void out_of_order_message(font_checker &checker, const font_glyph &glyph, long place, bool duplicate,
                          std::string &message)
{
    const table_state &table = checker.table;
    long drift = table.drift + (place - table.last_place) + places_from(checker, glyph.code, table.last_code);
    if (duplicate)
        format_read_into(message,
                         translated_format("code %s is already drawn at line %s: dotasm writes both glyphs, and this "
                                           "one %s"),
                         {hex_code(glyph.code), decimal_text(checker.code_line[static_cast<std::size_t>(glyph.code)]),
                          drift_phrase(checker, drift)});
    else if (drift == 0)
        format_text_into(message,
                         _("code %s comes after %s (line %s): ANK8H.FNT has no index and keeps the file's order; "
                           "this glyph is at its code's place in the table all the same, as codes before it are "
                           "missing"),
                         {hex_code(glyph.code), hex_code(table.last_code), decimal_text(table.last_line)});
    else
        format_text_into(message,
                         _("code %s comes after %s (line %s): ANK8H.FNT has no index and keeps the file's order, so "
                           "this glyph %s"),
                         {hex_code(glyph.code), hex_code(table.last_code), decimal_text(table.last_line),
                          drift_phrase(checker, drift)});
}

// A code drawn before, or lower than the highest before it: it takes the
// next place, which is not its code's.
void check_out_of_order(font_checker &checker, const font_glyph &glyph, long place)
{
    bool duplicate = checker.code_line[static_cast<std::size_t>(glyph.code)] != 0;
    diagnostic_kind kind = duplicate ? diagnostic_kind::duplicate_code : diagnostic_kind::code_order;
    note_filler(checker, kind, glyph.line[0]);
    if (!is_made(checker, kind))
        return;
    // Made in its place in the glyph's list, not moved there: one in every
    // glyph of a font whose codes repeat.
    diagnostic &made = checker.group.emplace_back();
    made.kind = kind;
    made.line = glyph.line[0];
    made.column = 2;
    made.quoted = glyph.text[0];
    if (is_worded(checker, kind)) {
        made.message = spare_message(checker);
        out_of_order_message(checker, glyph, place, duplicate, made.message);
    }
}

// What stands between the last code placed and this glyph's: the codes
// with no glyph, or the glyphs that take places no code there needs.
std::string between_message(const font_checker &checker, int code, long fillers, long needed, long room)
{
    const table_state &table = checker.table;
    decimal_text last = decimal_text(table.last_line);
    std::string codes = run_codes_between(table.last_code, code);
    if (fillers == 0)
        return format_text(_("no glyph for %s between '%s' (line %s) and this one"), {codes, table.last_text, last});
    if (fillers < needed)
        return format_text(translated_plural("only %s glyph stands for the %s codes %s between '%s' (line %s) and "
                                             "this one",
                                             "only %s glyphs stand for the %s codes %s between '%s' (line %s) and "
                                             "this one",
                                             static_cast<unsigned long>(fillers)),
                           {decimal_text(fillers), decimal_text(needed), codes, table.last_text, last});
    decimal_text first_filler = decimal_text(table.first_filler_line);
    if (room == 0)
        return fillers == 1 ? format_text(_("the glyph at line %s takes a place between '%s' (line %s) and this one, "
                                            "whose codes are next to each other"),
                                          {first_filler, table.last_text, last})
                            : format_text(_("the %s glyphs from line %s take places between '%s' (line %s) and this "
                                            "one, whose codes are next to each other"),
                                          {decimal_text(fillers), first_filler, table.last_text, last});
    decimal_text more = decimal_text(fillers - room);
    return fillers == 1 ? format_text(_("the glyph at line %s takes a place between '%s' (line %s) and this one, %s "
                                        "more than the codes between them"),
                                      {first_filler, table.last_text, last, more})
                        : format_text(_("the %s glyphs from line %s take places between '%s' (line %s) and this one, "
                                        "%s more than the codes between them"),
                                      {decimal_text(fillers), first_filler, table.last_text, last, more});
}

// A code higher than any before: the places between it and the last code
// placed are the codes of the runs between them, and as many others as
// glyphs there are to fill them. Told only where the drift changes.
void check_step(font_checker &checker, const font_glyph &glyph, long place)
{
    table_state &table = checker.table;
    long needed = 0, others = 0;
    for (int code = table.last_code + 1; code < glyph.code; code++)
        (in_run(code) ? needed : others)++;
    long fillers = place - table.last_place - 1;
    long drift = table.drift + std::max(0L, fillers - needed - others) - std::max(0L, needed - fillers);
    if (drift != table.drift) {
        diagnostic_kind kind = fillers < needed ? diagnostic_kind::missing_code : table.first_filler_kind;
        std::string between = between_message(checker, glyph.code, fillers, needed, needed + others);
        checker.group.push_back(diagnostic_at(
            kind, glyph.line[0], 2,
            drift == 0 ? format_text(_("%s: ANK8H.FNT has no index, so this glyph is back at its code's place in the "
                                       "table, as are the glyphs after it that follow in code order"),
                                     {between})
                       : format_text(_("%s: ANK8H.FNT has no index, so this glyph %s, as do the glyphs after it that "
                                       "follow in code order"),
                                     {between, drift_phrase(checker, drift)}),
            glyph.text[0]));
    }
    table.drift = drift;
}

// ANK8H.FNT has no index: the firmware finds a code's glyph at the place
// that the code has in the table, while dotasm writes the glyphs in the
// order of the file. The first glyph with a code sets where the table
// starts; each change of what lies between a glyph's place and its
// code's is told once, at the glyph where it comes.
void check_code(font_checker &checker, const font_glyph &glyph)
{
    const std::string &header = glyph.text[0];
    long line = glyph.line[0], place = checker.glyphs - 1;
    if (glyph.code < 0) {
        checker.group.push_back(diagnostic_at(diagnostic_kind::bad_code, line, 2,
                                              format_text(_("header '%s' has no hexadecimal code after ':': "
                                                            "dotasm places the glyph by its order in the file alone"),
                                                          {header}),
                                              header));
        note_filler(checker, diagnostic_kind::bad_code, line);
        return;
    }
    table_state &table = checker.table;
    auto code = static_cast<std::size_t>(glyph.code);
    if (table.last_code >= 0 && (checker.code_line[code] != 0 || glyph.code < table.last_code)) {
        check_out_of_order(checker, glyph, place);
        if (checker.code_line[code] == 0)
            note_drawn_code(checker, code, line);
        return;
    }
    if (table.last_code >= 0)
        check_step(checker, glyph, place);
    note_drawn_code(checker, code, line);
    table.last_code = glyph.code;
    table.last_line = line;
    table.last_text = header;
    table.last_place = place;
    table.first_filler_line = 0;
}

void check_glyph(font_checker &checker, const font_glyph &glyph)
{
    checker.glyphs++;
    if (is_header(glyph.text[0])) {
        check_code(checker, glyph);
        return;
    }
    checker.group.push_back(diagnostic_at(diagnostic_kind::no_header, glyph.line[0], 1,
                                          _("this line is no header, but dotasm takes it for one: its text becomes "
                                            "the comment of a glyph made of the 8 lines after it (a stray ninth row, "
                                            "or a missing header?)"),
                                          glyph.text[0]));
    // A header behind UTF-8's byte-order mark is the file's verdict's matter.
    checker.group.back().utf8_line = glyph.line[0] == 1 && checker.encoding.bom;
    note_filler(checker, diagnostic_kind::no_header, glyph.line[0]);
}

void complete_glyph(font_checker &checker, const font_glyph &glyph)
{
    check_glyph(checker, glyph);
    flush_group(checker);
}

void check_row_line(font_checker &checker, const font_source &source, const source_line &line, bool drawn,
                    bool utf8_line)
{
    if (checker.first_row_line == 0) {
        checker.first_row_line = line.number;
        checker.first_row_text = line.text;
    }
    row_context context{source.glyph.text[0], source.glyph.line[0],   line.slot - 1,
                        !utf8_line,            !checker.remark_warned, drawn};
    std::size_t before = checker.group.size();
    if (check_row(context, line, checker.group))
        checker.remark_warned = true;
    if (checker.encoding.text == file_text::utf8) // the rows of a UTF-8 file are told by its verdict
        for (std::size_t i = before; i < checker.group.size(); i++)
            checker.group[i].utf8_line = true;
}

// Any line but a row as nearly every row is.
void check_unusual_line(font_checker &checker, const font_source &source, const source_line &line, bool drawn)
{
    if (line.kind == line_kind::blank) { // nothing but a removed CR can be wrong with it
        check_dropped_bytes(line, checker.ready);
        return;
    }
    if (source.group_dropped)
        drop_group(checker, source, &line);
    if (!checker.any_dot && line.text.find(full_width_at) != std::string::npos)
        checker.any_dot = true;
    bool utf8_line = check_encoding(line, drawn, checker.encoding, checker.group);
    check_dropped_bytes(line, checker.group);
    if (line.slot > 0)
        check_row_line(checker, source, line, drawn, utf8_line);
    if (source.glyph_completed)
        complete_glyph(checker, source.glyph);
}

std::string after_ctrl_z_message(const font_source &source)
{
    auto bytes = static_cast<long>(source.bytes_after_ctrl_z);
    std::string message = format_count("a Ctrl-Z ends the input here: dotasm never reads the %s byte after it",
                                       "a Ctrl-Z ends the input here: dotasm never reads the %s bytes after it", bytes);
    long glyphs = source.headers_after_ctrl_z;
    if (glyphs == 0)
        return message;
    if (glyphs == 1)
        return format_text(_("%s, and so loses the glyph there; delete this Ctrl-Z to keep it (where fonts were "
                             "joined with cat, it ends the first)"),
                           {message});
    return format_text(_("%s, and so loses the %s glyphs there; delete this Ctrl-Z to keep them (where fonts were "
                         "joined with cat, it ends the first)"),
                       {message, decimal_text(glyphs)});
}

// Once a file is known to be UTF-16, nothing but that is worth telling.
bool check_as_utf16(font_checker &checker, const font_source &source, const source_line &line)
{
    bool known = checker.encoding.text == file_text::utf16;
    if (!known && (line.number > 2 || !check_utf16(line, checker.encoding, checker.ready)))
        return false;
    if (!known)
        checker.group.clear();
    if (source.glyph_completed)
        checker.glyphs++;
    return true;
}

} // namespace

void check_start(font_checker &checker, std::string_view file_name)
{
    checker = font_checker{};
    checker.made.fill(true);
    for (const code_run &run : code_runs)
        for (int code = run.first; code <= run.last; code++)
            checker.placed_codes[static_cast<std::size_t>(code) / 64] |= std::uint64_t{1} << code % 64;
    checker.file_name = file_name;
    checker.encoding.file_name = file_name;
}

void check_line(font_checker &checker, const font_source &source, const source_line &line)
{
    bool drawn = row_is_drawn(line.text); // then the line is a row, which drops no glyph
    if (drawn && checker.any_dot && checker.first_row_line != 0 && line.slot > 0 &&
        is_plain_row(line, drawn, line.slot - 1)) {
        if (checker.encoding.text != file_text::shift_jis)
            note_drawn_row(checker.encoding);
        if (source.glyph_completed)
            complete_glyph(checker, source.glyph);
    } else if (!check_as_utf16(checker, source, line)) {
        check_unusual_line(checker, source, line, drawn);
    }
    checker.holding = checker.encoding.text == file_text::utf8;
}

bool takes_whole_glyph(const font_checker &checker, const font_source &source, shaped_slots glyph)
{
    // The first two lines are looked at for UTF-16, and the first row and
    // the first dot are noted.
    if (!checker.any_dot || checker.first_row_line == 0 || checker.encoding.text == file_text::utf16 ||
        source.lines_read < 2)
        return false;
    std::string_view header = glyph[0].text;
    if (hex_digit(header[1]) < 0 || hex_digit(header[2]) < 0)
        return false;
    for (std::size_t row = 0; row + 1 < glyph_slots; row++) {
        dos_line line = glyph[row + 1];
        if (!row_is_drawn(line.text) || line.text[17] != ' ' || line.text[16] != ';' ||
            line.text[18] != '0' + static_cast<int>(row))
            return false;
    }
    return true;
}

void check_whole_glyph(font_checker &checker, const font_source &source)
{
    note_drawn_row(checker.encoding);
    complete_glyph(checker, source.glyph);
    checker.holding = false;
}

void forget_shown(font_checker &checker)
{
    // As many as a glyph of the usual faults tells.
    constexpr std::size_t most_kept = 16;
    for (diagnostic &d : checker.ready)
        if (checker.spare_messages.size() < most_kept)
            checker.spare_messages.push_back(std::move(d.message));
    checker.ready.clear();
}

void check_end(font_checker &checker, const font_source &source, const source_line &last)
{
    checker.holding = false;
    if (checker.encoding.text == file_text::utf16)
        return;
    if (source.group_dropped)
        drop_group(checker, source, nullptr);
    if (source.crs_at_end > 0)
        checker.ready.push_back(diagnostic_at(diagnostic_kind::lone_cr, source.lines_read + 1, 1,
                                              _("a CR that ends no line stood here: dotasm removes it"), ""));
    if (source.ended_at_ctrl_z && source.text_after_ctrl_z) // line ends alone are no loss
        checker.ready.push_back(diagnostic_at(diagnostic_kind::after_ctrl_z, source.ctrl_z_line, source.ctrl_z_column,
                                              after_ctrl_z_message(source),
                                              source.ctrl_z_line == source.lines_read ? last.text : ""));
    if (checker.glyphs > 0 && !checker.any_dot && checker.encoding.text != file_text::utf8)
        checker.ready.push_back(diagnostic_at(diagnostic_kind::no_dots, checker.first_row_line, 1,
                                              format_text(_("no '%s' in the whole file: dotasm writes every row "
                                                            "of every glyph as clear"),
                                                          {full_width_at}),
                                              checker.first_row_text));
    settle_utf8(checker.encoding, checker.ready);
}

std::string_view not_shift_jis(const font_checker &checker)
{
    switch (checker.encoding.text) {
    case file_text::utf8:
        return _("this file is UTF-8");
    case file_text::utf16:
        return _("this file is UTF-16");
    case file_text::not_known:
    case file_text::shift_jis:
        break;
    }
    return "";
}

std::vector<diagnostic> check_font_bytes(std::string_view bytes, std::string_view file_name)
{
    struct checking_reader {
        font_checker checker;
        void line(const font_source &source, const source_line &line) { check_line(checker, source, line); }
        bool takes_whole(const font_source &source, shaped_slots glyph) const
        {
            return takes_whole_glyph(checker, source, glyph);
        }
        void whole_glyph(const font_source &source) { check_whole_glyph(checker, source); }
        void end(const font_source &source, const source_line &last) { check_end(checker, source, last); }
    } reader;
    check_start(reader.checker, file_name);
    read_drawn_bytes(bytes, reader);
    return std::move(reader.checker.ready);
}
