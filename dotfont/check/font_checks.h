// SPDX-License-Identifier: MIT
// The checks of dotfont check: what dotasm will silently get wrong in a
// font source, found line by line as the font source is read, one glyph
// at a time.
#pragma once

#include "check/diagnostics.h"
#include "check/encoding_checks.h"
#include "source/font_source.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where the glyphs stand in ANK8H.FNT's table against their codes' places.
struct table_state {
    int last_code = -1; // the highest code placed so far; -1 before the first
    long last_line = 0;
    std::string last_text; // its header
    long last_place = 0;   // its place, from 0
    long drift = 0;        // its place less its code's place
    long first_filler_line = 0; // the first glyph since it that took no place of its own code
    diagnostic_kind first_filler_kind = diagnostic_kind::bad_code;
};

struct font_checker {
    std::string file_name;         // for the conversion command that a UTF-8 file needs
    std::vector<diagnostic> ready; // in the order they are to be shown
    std::vector<diagnostic> group; // of the lines of the glyph being gathered
    long glyphs = 0;               // completed
    bool holding = false;          // `ready` is not to be shown yet: the file is UTF-8 so far
    encoding_state encoding;
    bool any_dot = false;
    long first_row_line = 0; // where to point when no '＠' comes
    std::string first_row_text;
    bool remark_warned = false;        // in this glyph
    std::array<long, 256> code_line{}; // the first glyph with each code; 0 for none
    std::array<std::uint64_t, 4> placed_codes{}; // bit c: code c takes a place (in a run, or drawn)
    table_state table;
    // The kinds of diagnostic made (one that is never counted is not), and
    // whether their text is: only a diagnostic shown needs it. All of them
    // after check_start.
    std::array<bool, diagnostic_kinds> made{};
    bool worded = true;
    // The messages of diagnostics shown, whose room the next ones use
    // again, and the phrase of a drift from the table put into a message,
    // with the drift it was made for.
    std::vector<std::string> spare_messages;
    std::string phrase;
    std::optional<long> phrase_drift;
};

void check_start(font_checker &checker, std::string_view file_name);
// After each line that the reading gives (read_drawn_source.h): adds to checker.ready
// what it tells.
void check_line(font_checker &checker, const font_source &source, const source_line &line);
// Whether the glyph of the usual shape ahead may be checked whole by
// check_whole_glyph: a header ':' and two hexadecimal digits, plain rows
// (is_plain_row), in a file known to hold dots and not to be UTF-16, so
// that none of its lines tells anything but the glyph.
bool takes_whole_glyph(const font_checker &checker, const font_source &source, shaped_slots glyph);
// What check_line does for the lines of that glyph, taken whole.
void check_whole_glyph(font_checker &checker, const font_source &source);
// Empties checker.ready once what it held is shown, its messages kept for
// their room.
void forget_shown(font_checker &checker);
// After the end of the input; `last` is the last line read.
void check_end(font_checker &checker, const font_source &source, const source_line &last);

// What check says of lines that dotasm drops without a glyph: `header`
// is the text of the header that came, empty at the end of the input,
// which `at_ctrl_z` tells is a Ctrl-Z.
std::string dropped_group_message(const dropped_glyph &dropped, std::string_view header, bool at_ctrl_z);

// "this file is UTF-8" or "this file is UTF-16", when check says so of it
// after check_end; empty for a Shift-JIS file.
std::string_view not_shift_jis(const font_checker &checker);

// Every diagnostic for a font source in memory, in the order dotfont check
// shows them, the file named `file_name` in them.
std::vector<diagnostic> check_font_bytes(std::string_view bytes, std::string_view file_name = "font.txt");
