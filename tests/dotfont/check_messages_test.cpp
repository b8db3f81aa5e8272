// SPDX-License-Identifier: MIT
// What dotfont check says, word for word, of the faults that dotasm
// converts without a word: each font source gives exactly the report
// listed on standard error. The places that the reports give glyphs in
// ANK8H.FNT's table are held against the table that the built dotasm
// writes.
#include "dotasm_output.h"
#include "font_text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// Runs the built dotfont with the given arguments through run_dotasm, by naming it as the program
// to start. The tests that also need an environment, a shell or a time limit call run_dotasm
// themselves, since this helper passes on nothing but arguments.
run_result dotfont(const scratch_dir &dir, const std::vector<std::string> &args)
{
    return run_dotasm(dir, {.args = args, .program = DOTFONT_BINARY});
}

// The help screen's zero with the code `code` and row `row` (0 to 7)
// replaced by `text`, Shift-JIS bytes without the line end.
std::string zero_with_row(int code, std::size_t row, std::string_view text)
{
    std::string font = glyph_of_code(code);
    std::size_t at = font.find("\r\n") + 2;
    // Each turn moves past one more line end. With row 3 the loop runs three times and stops at
    // the first byte of the fifth line.
    for (std::size_t i = 0; i < row; i++)
        at = font.find("\r\n", at) + 2;
    // Replaces the bytes up to, but without, the next CR LF, so the row keeps its line end and the
    // lines below keep their numbers even when the new text is longer or shorter than the old.
    return font.replace(at, font.find("\r\n", at) - at, text);
}

// Glyphs of the help screen's zero under each header, in order.
std::string glyphs_of(std::initializer_list<std::string_view> headers)
{
    std::string font;
    for (std::string_view header : headers)
        font += glyph(header,
                      {"..###...", ".#...#..", ".#..##..", ".#.#.#..", ".##..#..", ".#...#..", "..###...", "........"});
    return font;
}

// The same zero as glyphs_of draws, but with its cells in UTF-8 and lines ended by LF alone. The
// header line is exactly four bytes, such as ":42" and its LF, and callers rely on this when they
// cut it off with substr(4) to put a header of their own before the rows.
std::string utf8_glyph(int code)
{
    // Room for the colon, two hexadecimal digits and the closing NUL, which is what any code up to
    // 0xFF needs.
    char header[8];
    std::snprintf(header, sizeof header, ":%02X", code);
    // The std::string around header makes the first + a string concatenation; two character arrays
    // could not be added.
    return std::string(header) + "\n" + "\u3000\u3000＠＠＠\u3000\u3000\u3000; 0\n" +
           "\u3000＠\u3000\u3000\u3000＠\u3000\u3000; "
           "1\n\u3000＠\u3000\u3000＠＠\u3000\u3000; 2\n" +
           "\u3000＠\u3000＠\u3000＠\u3000\u3000; "
           "3\n\u3000＠＠\u3000\u3000＠\u3000\u3000; 4\n" +
           "\u3000＠\u3000\u3000\u3000＠\u3000\u3000; "
           "5\n\u3000\u3000＠＠＠\u3000\u3000\u3000; 6\n" +
           "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000; 7\n";
}

// UTF-16 of ASCII and the BMP, little- or big-endian.
std::string utf16(std::string_view utf8, bool little)
{
    // The result holds NUL bytes, one for each ASCII character, so it has to stay a std::string
    // with its length; passing it on as a C string would cut it at the first of them.
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        // The cast to unsigned keeps lead bytes from 0x80 up from being negative where char is
        // signed, which would make them pass the test for ASCII below.
        auto lead = static_cast<unsigned char>(utf8[at]);
        unsigned c = lead;
        // The lead byte alone decides the length: below 0x80 one byte, below 0xE0 two, otherwise
        // three. The input must therefore be well-formed UTF-8 without four-byte characters, as
        // neither stray continuation bytes nor surrogate pairs are dealt with.
        std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        if (size == 2)
            c = (lead & 0x1Fu) << 6 | (utf8[at + 1] & 0x3F);
        // For '＠', bytes EF BC A0, this gives 0xF000 | 0x0F00 | 0x20 = 0xFF20, which goes out as
        // 20 FF in little-endian order and FF 20 in big-endian order.
        if (size == 3)
            c = (lead & 0x0Fu) << 12 | (utf8[at + 1] & 0x3F) << 6 | (utf8[at + 2] & 0x3F);
        at += size;
        char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        // The braces select the constructor that takes a list of characters, so each branch is a
        // string of exactly two bytes, whatever their values.
        out += little ? std::string{lo, hi} : std::string{hi, lo};
    }
    return out;
}

// One diagnostic as check writes it on standard error: its line, the
// quoted line and a caret under the column, a tab kept a tab.
std::string at(long line, std::size_t column, std::string_view level, std::string_view message, std::string_view quoted,
               std::string_view name, const char *caret_before = nullptr)
{
    // The caret line starts as a copy of the quoted bytes before the column, so that tabs can be
    // found in it. Columns count from 1, hence column - 1; substr cuts the count short if the
    // quoted text has fewer bytes.
    std::string number = std::to_string(line), caret(quoted.substr(0, column - 1));
    // Every byte but a tab becomes a space. A full-width character in Shift-JIS has two bytes and
    // takes two columns, so one space for each byte puts the caret in the right place.
    for (char &c : caret)
        c = c == '\t' ? '\t' : ' ';
    // Fills up with spaces when the quoted text ended before the column, so that the caret still
    // lands on it.
    caret.resize(column - 1, ' ');
    // Bytes and columns part ways for two kinds of row. A tab is one byte but reaches to column 8,
    // so a '＠' after it and one blank cell is at column 11. Byte 0x01 is quoted as the four
    // characters <01>, so column 4 of the source needs six spaces before its caret. Those cases
    // hand in the text to use.
    if (caret_before)
        caret = caret_before; // where a tab or an escaped byte stands before the column
    // Only the message goes through sjis(); the quoted line is joined as it is, so callers must
    // give it in the very bytes that check prints. The gutter of the third line is one space wider
    // than the number, which lines up its bar with the one above for numbers of any length.
    return "font.txt:" + number + ":" + std::to_string(column) + ": " + std::string(level) + ": " + sjis(message) +
           " [-W" + std::string(name) + "]\n " + number + " | " + std::string(quoted) + "\n" +
           std::string(number.size() + 1, ' ') + " | " + caret + "^\n";
}

// One font source with the report it must bring about. An empty report stands for a font that
// check passes in silence, and the test derives the expected exit status from that too, so a case
// has no field for the status.
struct message_case {
    // Names the case in a failed expectation; nothing is compared with it.
    const char *what;
    // The exact bytes written to font.txt, in whatever encoding the case is about.
    std::string font;
    std::string report; // on standard error, whole
    // Put between "check" and the file name; most cases leave it empty.
    std::vector<std::string> options = {};
};

// Builds the table for EachFaultIsToldAsItIs. Reports of several diagnostics are joined in the
// order of their lines, and within a line of their columns, because the test compares the whole
// text. A reworded message in check must be changed here in every case that quotes it.
std::vector<message_case> all_cases()
{
    const std::string zero = glyph_of_code(0x41);
    // What the rows of a UTF-8 glyph after a Shift-JIS one are told.
    const std::string utf8_rows = at(11, 5, "warning",
                                     "'＠' written in UTF-8 here: dotasm sees no dot in it; dotfont "
                                     "import font.txt -o font-sjis.txt rewrites every line in Shift-JIS",
                                     "\u3000\u3000＠＠＠\u3000\u3000\u3000; 0", "invalid-sjis") +
                                  at(12, 3, "warning", "'＠' written in UTF-8 here: dotasm sees no dot in it",
                                     "\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1", "invalid-sjis") +
                                  at(13, 3, "warning", "'＠' written in UTF-8 here: dotasm sees no dot in it",
                                     "\u3000＠\u3000\u3000＠＠\u3000\u3000; 2", "invalid-sjis") +
                                  at(14, 3, "warning", "'＠' written in UTF-8 here: dotasm sees no dot in it",
                                     "\u3000＠\u3000＠\u3000＠\u3000\u3000; 3", "invalid-sjis") +
                                  at(15, 3, "warning", "'＠' written in UTF-8 here: dotasm sees no dot in it",
                                     "\u3000＠＠\u3000\u3000＠\u3000\u3000; 4", "invalid-sjis") +
                                  at(16, 3, "warning", "'＠' written in UTF-8 here: dotasm sees no dot in it",
                                     "\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 5", "invalid-sjis") +
                                  at(17, 5, "warning", "'＠' written in UTF-8 here: dotasm sees no dot in it",
                                     "\u3000\u3000＠＠＠\u3000\u3000\u3000; 6", "invalid-sjis") +
                                  at(18, 1, "warning",
                                     "this line is written in UTF-8, not Shift-JIS: dotasm copies its "
                                     "bytes as they stand",
                                     "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000; 7", "invalid-sjis");
    // A missing code and a shifted row, the first an error by either
    // spelling of GCC's.
    const std::string missing_and_shifted =
        glyphs_of({":41", ":43"}) +
        zero_with_row(0x44, 1, " " + sjis("\u3000＠\u3000\u3000\u3000＠\u3000\u3000") + "; 1");
    const std::string missing_as_error_shifted_as_warning =
        at(10, 2, "error",
           "no glyph for 0x42 between ':41' (line 1) and this one: ANK8H.FNT "
           "has no index, so this glyph sits 1 place before its code's place in "
           "the table, as do the glyphs after it that follow in code order",
           ":43", "missing-code") +
        at(21, 4, "warning",
           "row 1 of glyph ':44' has a '＠' at column 4, which straddles "
           "cells 2 and 3: dotasm reads a clear dot; the ' ' at column 1 "
           "shifted the row by one byte (2 '＠' in this row straddle two "
           "cells)",
           sjis(" \u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1"), "shifted-dot");
    // Places are counted against the codes. For :41 :43 :42 :44, the :43 is one glyph after :41
    // though its code is two on, so it sits 1 before; :42 is two glyphs on for a step of one, so 1
    // after; :44 is three on for three, so it is back in place. A change is told once, at the
    // glyph where it happens. The step from 7E to A1 counts as adjacent and brings no report. The
    // iconv command is expected only for the plain UTF-8 file, not with a byte-order mark, a kanji
    // remark or UTF-16.
    return {
        // Cells drawn past the eighth: their dots vanish.
        {"a ninth '＠'", zero_with_row(0x41, 2, sjis("\u3000＠\u3000\u3000＠＠\u3000\u3000＠; 2")),
         at(4, 17, "warning",
            "row 2 of glyph ':41' goes on for 1 cell past the eighth: dotasm "
            "reads 8 cells a row and the rest as its remark, so its '＠' there "
            "sets no dot",
            sjis("\u3000＠\u3000\u3000＠＠\u3000\u3000＠; 2"), "long-row")},
        {"a ninth and tenth '　'",
         zero_with_row(0x41, 7,
                       sjis("\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000"
                            "\u3000\u3000; 7")),
         at(9, 17, "warning",
            "row 7 of glyph ':41' goes on for 2 cells past the eighth: dotasm "
            "reads 8 cells a row and the rest as its remark",
            sjis("\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000; "
                 "7"),
            "long-row")},
        {"two '＠' past the eighth, no remark",
         zero_with_row(0x41, 0, sjis("\u3000\u3000＠＠＠\u3000\u3000\u3000＠＠")),
         at(2, 17, "warning",
            "row 0 of glyph ':41' goes on for 2 cells past the eighth: dotasm "
            "reads 8 cells a row and the rest as its remark, so its 2 '＠' there "
            "set no dot",
            sjis("\u3000\u3000＠＠＠\u3000\u3000\u3000＠＠"), "long-row")},
        {"a remark that mentions '＠'",
         zero_with_row(0x41, 3, sjis("\u3000＠\u3000＠\u3000＠\u3000\u3000; 3 ＠ is a dot")), ""},

        // The table's places: told once, where they change.
        {"a bad code among good ones", glyphs_of({":41", ":4G", ":43", ":44"}),
         at(10, 2, "warning",
            "header ':4G' has no hexadecimal code after ':': dotasm places the "
            "glyph by its order in the file alone",
            ":4G", "bad-code")},
        {"a duplicate where a code is missing", glyphs_of({":41", ":41", ":43", ":44"}),
         at(10, 2, "warning",
            "code 0x41 is already drawn at line 1: dotasm writes both glyphs, "
            "and this one sits 1 place after its code's place in the table",
            ":41", "duplicate-code")},
        {"a duplicate, then the next code", glyphs_of({":41", ":41", ":42", ":43"}),
         at(10, 2, "warning",
            "code 0x41 is already drawn at line 1: dotasm writes both glyphs, "
            "and this one sits 1 place after its code's place in the table",
            ":41", "duplicate-code") +
             at(19, 2, "warning",
                "the glyph at line 10 takes a place between ':41' (line 1) and "
                "this one, whose codes are next to each other: ANK8H.FNT has no "
                "index, so this glyph sits 1 place after its code's place in the "
                "table, as do the glyphs after it that follow in code order",
                ":42", "duplicate-code")},
        {"two codes swapped", glyphs_of({":41", ":43", ":42", ":44"}),
         at(10, 2, "warning",
            "no glyph for 0x42 between ':41' (line 1) and this one: ANK8H.FNT "
            "has no index, so this glyph sits 1 place before its code's place in "
            "the table, as do the glyphs after it that follow in code order",
            ":43", "missing-code") +
             at(19, 2, "warning",
                "code 0x42 comes after 0x43 (line 10): ANK8H.FNT has no index "
                "and keeps the file's order, so this glyph sits 1 place after "
                "its code's place in the table",
                ":42", "code-order") +
             at(28, 2, "warning",
                "the glyph at line 19 takes a place between ':43' (line 10) and "
                "this one, whose codes are next to each other: ANK8H.FNT has no "
                "index, so this glyph is back at its code's place in the table, "
                "as are the glyphs after it that follow in code order",
                ":44", "code-order")},
        {"a missing code", glyphs_of({":41", ":43", ":44"}),
         at(10, 2, "warning",
            "no glyph for 0x42 between ':41' (line 1) and this one: ANK8H.FNT "
            "has no index, so this glyph sits 1 place before its code's place in "
            "the table, as do the glyphs after it that follow in code order",
            ":43", "missing-code")},
        {"a lower code where codes are missing", glyphs_of({":41", ":45", ":43"}),
         at(10, 2, "warning",
            "no glyph for 0x42 to 0x44 between ':41' (line 1) and this one: "
            "ANK8H.FNT has no index, so this glyph sits 3 places before its "
            "code's place in the table, as do the glyphs after it that follow in "
            "code order",
            ":45", "missing-code") +
             at(19, 2, "warning",
                "code 0x43 comes after 0x45 (line 10): ANK8H.FNT has no index "
                "and keeps the file's order; this glyph is at its code's place "
                "in the table all the same, as codes before it are missing",
                ":43", "code-order")},
        {"ASCII, then katakana", glyphs_of({":7D", ":7E", ":A1", ":A2"}), ""},
        {"two glyphs more than the codes between", glyphs_of({":41", ":4G", ":", ":43"}),
         at(10, 2, "warning",
            "header ':4G' has no hexadecimal code after ':': dotasm places the "
            "glyph by its order in the file alone",
            ":4G", "bad-code") +
             at(19, 2, "warning",
                "header ':' has no hexadecimal code after ':': dotasm places the "
                "glyph by its order in the file alone",
                ":", "bad-code") +
             at(28, 2, "warning",
                "the 2 glyphs from line 10 take places between ':41' (line 1) "
                "and this one, 1 more than the codes between them: ANK8H.FNT has "
                "no index, so this glyph sits 1 place after its code's place in "
                "the table, as do the glyphs after it that follow in code order",
                ":43", "bad-code")},

        // UTF-8 in a Shift-JIS file, and files that are not Shift-JIS.
        {"one glyph pasted in UTF-8", glyphs_of({":41"}) + utf8_glyph(0x42) + glyphs_of({":43"}), utf8_rows},
        {"a UTF-8 glyph at the end of a Shift-JIS file", glyphs_of({":41"}) + utf8_glyph(0x42), utf8_rows},
        {"one row pasted in UTF-8, -Wno-utf8",
         zero.substr(0, zero.find("; 3") - 16) + "\u3000＠\u3000＠\u3000＠\u3000\u3000; 3" +
             zero.substr(zero.find("; 3") + 3),
         at(5, 3, "warning",
            "'＠' written in UTF-8 here: dotasm sees no dot in it; dotfont "
            "import font.txt -o font-sjis.txt rewrites every line in Shift-JIS",
            "\u3000＠\u3000＠\u3000＠\u3000\u3000; 3", "invalid-sjis"),
         {"-Wno-utf8"}},
        {"a UTF-8 file", utf8_glyph(0x41) + utf8_glyph(0x42),
         at(2, 1, "error",
            "this file is UTF-8, not Shift-JIS: dotasm finds no '＠' in it and "
            "writes every row as clear; convert it first: dotfont import "
            "font.txt -o font-sjis.txt, or iconv -f UTF-8 -t CP932 font.txt > "
            "font-sjis.txt",
            "\u3000\u3000＠＠＠\u3000\u3000\u3000; 0", "utf8")},
        {"a UTF-8 file with a byte-order mark", "\xEF\xBB\xBF" + utf8_glyph(0x41),
         at(1, 1, "error",
            "this file is UTF-8 with a byte-order mark, not Shift-JIS: dotasm "
            "finds no '＠' in it and writes every row as clear; convert it "
            "first: dotfont import font.txt -o font-sjis.txt",
            "\xEF\xBB\xBF:41", "utf8")},
        {"a UTF-8 file with Japanese remarks", utf8_glyph(0x41) + ":42 ; 二\n" + utf8_glyph(0x43).substr(4),
         at(2, 1, "error",
            "this file is UTF-8, not Shift-JIS: dotasm finds no '＠' in it and "
            "writes every row as clear; convert it first: dotfont import "
            "font.txt -o font-sjis.txt",
            "\u3000\u3000＠＠＠\u3000\u3000\u3000; 0", "utf8")},
        {"UTF-16 with a byte-order mark", "\xFF\xFE" + utf16(utf8_glyph(0x41), true),
         at(1, 1, "error",
            "this file is UTF-16, not Shift-JIS: dotasm ends each line at its "
            "first NUL byte and finds no '＠'; convert it first: dotfont import "
            "font.txt -o font-sjis.txt",
            "\xFF\xFE:", "utf16")},
        {"UTF-16LE", utf16(utf8_glyph(0x41) + utf8_glyph(0x42), true),
         at(1, 1, "error",
            "this file is UTF-16, not Shift-JIS: dotasm ends each line at its "
            "first NUL byte and finds no '＠'; convert it first: dotfont import "
            "font.txt -o font-sjis.txt",
            ":", "utf16")},
        {"UTF-16BE", utf16(utf8_glyph(0x41), false),
         at(1, 1, "error",
            "this file is UTF-16, not Shift-JIS: dotasm ends each line at its "
            "first NUL byte and finds no '＠'; convert it first: dotfont import "
            "font.txt -o font-sjis.txt",
            "", "utf16")},

        // After the Ctrl-Z.
        {"an LF after the Ctrl-Z", zero + "\x1A\n", ""},
        {"CR LF and LF after the Ctrl-Z", zero + "\x1A\r\n\n", ""},
        {"text after the Ctrl-Z", zero + "\x1A" + "old\r\n",
         at(10, 1, "warning",
            "a Ctrl-Z ends the input here: dotasm never reads the 5 bytes after "
            "it",
            "", "after-ctrl-z")},
        {"fonts joined with cat", zero + "\x1A" + glyphs_from(0x42, 0x44) + "\x1A",
         at(10, 1, "warning",
            "a Ctrl-Z ends the input here: dotasm never reads the 520 bytes "
            "after it, and so loses the 3 glyphs there; delete this Ctrl-Z to "
            "keep them (where fonts were joined with cat, it ends the first)",
            "", "after-ctrl-z")},

        // The byte that shifts a row, of each kind.
        {"an ASCII space", zero_with_row(0x41, 1, " " + sjis("\u3000＠\u3000\u3000\u3000＠\u3000\u3000") + "; 1"),
         at(3, 4, "warning",
            "row 1 of glyph ':41' has a '＠' at column 4, which straddles cells "
            "2 and 3: dotasm reads a clear dot; the ' ' at column 1 shifted the "
            "row by one byte (2 '＠' in this row straddle two cells)",
            sjis(" \u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1"), "shifted-dot")},
        {"a letter", zero_with_row(0x41, 1, "x" + sjis("\u3000＠\u3000\u3000\u3000＠\u3000\u3000") + "; 1"),
         at(3, 1, "warning",
            "row 1 of glyph ':41' has 'x' in cell 1: dotasm sets a dot only for "
            "'＠' and reads this cell as clear",
            sjis("x\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1"), "not-a-dot") +
             at(3, 4, "warning",
                "row 1 of glyph ':41' has a '＠' at column 4, which straddles "
                "cells 2 and 3: dotasm reads a clear dot; the 'x' at column 1 "
                "shifted the row by one byte (2 '＠' in this row straddle two "
                "cells)",
                sjis("x\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1"), "shifted-dot")},
        {"a half-width katakana",
         zero_with_row(0x41, 1, "\xB1" + sjis("\u3000＠\u3000\u3000\u3000＠\u3000\u3000") + "; 1"),
         at(3, 1, "warning",
            "row 1 of glyph ':41' has the half-width 'ｱ' in cell 1: dotasm sets "
            "a dot only for '＠' and reads this cell as clear",
            sjis("ｱ\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1"), "not-a-dot") +
             at(3, 4, "warning",
                "row 1 of glyph ':41' has a '＠' at column 4, which straddles "
                "cells 2 and 3: dotasm reads a clear dot; the half-width 'ｱ' at "
                "column 1 shifted the row by one byte (2 '＠' in this row "
                "straddle two cells)",
                sjis("ｱ\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1"), "shifted-dot")},
        {"a tab", zero_with_row(0x41, 1, "\t" + sjis("\u3000＠\u3000\u3000\u3000＠\u3000\u3000") + "; 1"),
         at(3, 1, "warning",
            "row 1 of glyph ':41' has a tab in cell 1: dotasm sets a dot only "
            "for '＠' and reads this cell as clear",
            sjis("\t\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1"), "not-a-dot") +
             at(3, 11, "warning",
                "row 1 of glyph ':41' has a '＠' at column 11, which straddles "
                "cells 2 and 3: dotasm reads a clear dot; the tab at column 1 "
                "shifted the row by one byte (2 '＠' in this row straddle two "
                "cells)",
                sjis("\t\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1"), "shifted-dot", "\t  ")},
        {"a control byte", zero_with_row(0x41, 1, "\x01" + sjis("\u3000＠\u3000\u3000\u3000＠\u3000\u3000") + "; 1"),
         at(3, 1, "warning",
            "row 1 of glyph ':41' has byte 0x01 in cell 1: dotasm sets a dot "
            "only for '＠' and reads this cell as clear",
            "<01>" + sjis("\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1"), "not-a-dot") +
             at(3, 4, "warning",
                "row 1 of glyph ':41' has a '＠' at column 4, which straddles "
                "cells 2 and 3: dotasm reads a clear dot; the byte 0x01 at "
                "column 1 shifted the row by one byte (2 '＠' in this row "
                "straddle two cells)",
                "<01>" + sjis("\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1"), "shifted-dot", "      ")},
        {"a byte that is no Shift-JIS",
         zero_with_row(0x41, 1, "\xA0" + sjis("\u3000＠\u3000\u3000\u3000＠\u3000\u3000") + "; 1"),
         at(3, 1, "warning",
            "byte 0xA0 begins no Shift-JIS character: dotasm copies it as it "
            "stands, and a cell that holds it is clear",
            "\xA0" + sjis("\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1"), "invalid-sjis") +
             at(3, 4, "warning",
                "row 1 of glyph ':41' has a '＠' at column 4, which straddles "
                "cells 2 and 3: dotasm reads a clear dot; the byte 0xA0 at "
                "column 1 shifted the row by one byte (2 '＠' in this row "
                "straddle two cells)",
                "\xA0" + sjis("\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1"), "shifted-dot")},
        {"a cell of bytes FF 40", zero_with_row(0x41, 1, "\xFF@" + sjis("＠\u3000\u3000\u3000＠\u3000\u3000") + "; 1"),
         at(3, 1, "warning",
            "byte 0xFF begins no Shift-JIS character: dotasm copies it as it "
            "stands, and a cell that holds it is clear",
            "\xFF@" + sjis("＠\u3000\u3000\u3000＠\u3000\u3000; 1"), "invalid-sjis")},

        // GCC's spellings.
        {"-Werror=NAME", missing_and_shifted, missing_as_error_shifted_as_warning, {"-Werror=missing-code"}},
        {"-Werror, -Wno-error=NAME", missing_and_shifted, missing_as_error_shifted_as_warning,
         {"-Werror", "-Wno-error=shifted-dot"}},
    };
}

// One scratch directory serves all cases, as each overwrites font.txt. The expectations do not
// stop the test, so a single run shows every case that differs.
TEST(CheckMessages, EachFaultIsToldAsItIs)
{
    scratch_dir dir;
    for (const message_case &c : all_cases()) {
        write_file(dir.in_work("font.txt"), c.font);
        std::vector<std::string> args = {"check"};
        // The options go before the file name, which stays the last argument.
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("font.txt");
        run_result run = dotfont(dir, args);
        // The whole of standard error is compared, so a diagnostic too many fails as surely as one
        // missing or worded otherwise.
        EXPECT_EQ(run.errors, c.report) << c.what;
        // Status 1 is expected for any report at all, warnings included, and 0 only for silence.
        EXPECT_EQ(run.status, c.report.empty() ? 0 : 1) << c.what;
    }
}

// Where a report puts its glyph against its code's place: +N "sits N
// places after", -N "before", 0 "is at" or "is back at"; false for a
// report that says nothing of it.
bool claimed_drift(std::string_view message, long &drift)
{
    // The two forms for a drift of zero contain no number and no " sits ", so they have to be
    // recognised before the search for one.
    if (message.find("is at its code's place") != std::string_view::npos ||
        message.find("is back at its code's place") != std::string_view::npos) {
        drift = 0;
        return true;
    }
    std::size_t sits = message.find(" sits ");
    // Both phrases are required, so a message that merely has the word "sits" in it is not taken
    // for a claim. On false, drift is left as the caller set it.
    if (sits == std::string_view::npos || message.find("its code's place") == std::string_view::npos)
        return false;
    // The 6 skips " sits " with both its spaces, and stol stops at the blank after the digits:
    // "sits 3 places before" gives 3, which the next step turns into -3.
    drift = std::stol(std::string(message.substr(sits + 6)));
    // Searched from "sits" onwards, so that words earlier in the message cannot decide the sign.
    // Without a match the number stays positive, meaning after.
    if (message.find(" before its code's place", sits) != std::string_view::npos)
        drift = -drift;
    return true;
}

// Header sequences of codes 0x41 to 0x48, with codes missing, repeated,
// out of order and not hexadecimal, from a fixed seed.
std::vector<std::vector<std::string>> header_sequences()
{
    std::vector<std::vector<std::string>> sequences;
    // A fixed start and a generator of its own give the same sequences on every run and with every
    // standard library, so a failure can be repeated.
    unsigned state = 25;
    auto next = [&state](unsigned range) {
        // Unsigned arithmetic wraps by definition, so the product may overflow without harm.
        state = state * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after very few
        // steps. The result is from 0 to range - 1.
        return (state >> 16) % range;
    };
    for (int n = 0; n < 60; n++) {
        std::vector<std::string> headers;
        // The code that is due next. It moves on by how many codes the header just written
        // accounts for, not by what that header says.
        int code = 0x41;
        // The length, 3 to 7, is drawn once before the first turn. The loop may end sooner when
        // the codes run past 0x48, but not before three headers: a step is at most 3, so after two
        // of them the code is at most 0x47. Staying below 0x7F keeps the gap before the katakana
        // out of the reckoning of places.
        for (unsigned length = 3 + next(5); headers.size() < length && code <= 0x48;) {
            unsigned choice = next(8);
            char header[8];
            // Choice 0 writes a code one or two below the one due: with 0x43 due it writes :42 or
            // :41, which comes out as a repeat or a step back, depending on what went before. At
            // the start it can give :40 or :3F.
            std::snprintf(header, sizeof header, ":%02X", choice == 0 ? code - 1 - static_cast<int>(next(2)) : code);
            // Choice 1 drops the header just formatted for one whose second digit is not
            // hexadecimal.
            headers.push_back(choice == 1 ? ":4G" : header);
            // Choice 2 leaves out one or two codes after this glyph. Choice 0 does not advance, as
            // its glyph is an extra one, while the bad header of choice 1 advances by one like an
            // ordinary glyph and so takes the place of the code that was due.
            code += choice == 2 ? 2 + static_cast<int>(next(2)) : choice == 0 ? 0 : 1;
        }
        sequences.push_back(headers);
    }
    return sequences;
}

// Every place that check gives a glyph is the one that glyph has in the
// ANK8H.FNT that dotasm writes, counted from the first glyph with a code.
TEST(CheckMessages, PlacesTheyGiveAreThoseOfDotasmsTable)
{
    scratch_dir dir;
    int claims = 0; // so that the sequences are seen to make some
    for (const std::vector<std::string> &headers : header_sequences()) {
        std::string font, what;
        for (const std::string &header : headers) {
            font += glyphs_of({header});
            what += header;
        }
        write_file(dir.in_work("font.txt"), font);
        // The same source is converted by dotasm, and the order of the blocks it returns is the
        // truth that the report is held against.
        std::vector<ank8h_block> table = dotasm_blocks(font);
        // Every header, :4G included, must have given one block. The indexes taken from line
        // numbers further down rest on this, so the test stops here if it fails.
        ASSERT_EQ(table.size(), headers.size()) << what;
        // The origin for counting is the first glyph that has a code; -1 marks that none has been
        // found yet and also keeps the search going.
        long first_place = -1, first_code = 0;
        for (std::size_t place = 0; place < table.size() && first_place < 0; place++)
            if (table[place].header.substr(0, 3) != ":4G") {
                first_place = static_cast<long>(place);
                // Takes the two digits behind the colon as a hexadecimal number.
                first_code = std::stol(table[place].header.substr(1, 2), nullptr, 16);
            }
        std::istringstream report(dotfont(dir, {"check", "font.txt"}).errors);
        // A diagnostic is three lines long. Only its first begins with the file name, so the
        // quoted line and the caret line are passed over, as are messages that claim no place.
        for (std::string line; std::getline(report, line);) {
            long number = 0, drift = 0;
            if (!line.starts_with("font.txt:") || !claimed_drift(line, drift))
                continue;
            // The 9 is the length of "font.txt:"; stol then reads the line number up to the next
            // colon.
            number = std::stol(line.substr(9));
            auto place = static_cast<std::size_t>((number - 1) / 9);
            long code = std::stol(table[place].header.substr(1, 2), nullptr, 16);
            // A glyph belongs as many places after the first coded one as its code is above that
            // one's. In :41 :43 the second glyph is at place 1 but belongs at 0 + 0x43 - 0x41 = 2,
            // so the drift must be -1, "1 place before".
            EXPECT_EQ(drift, static_cast<long>(place) - (first_place + code - first_code)) << what << "\n" << line;
            claims++;
        }
    }
    // Should the wording change so that claimed_drift no longer matches, the loop would compare
    // nothing and pass; this lower bound makes that a failure.
    EXPECT_GE(claims, 30);
}

// The commands that a report suggests for a file not in Shift-JIS, as
// the shell is to run them: those of the verdict on the file, or the one
// at its first UTF-8 line.
std::vector<std::string> suggested_commands(const std::string &report)
{
    // In a verdict on the whole file the commands stand between this phrase and the name of the
    // warning, which ends the message.
    std::size_t from = report.find("convert it first: "), to = report.find(" [-W");
    // Without that phrase the report may still be one about a UTF-8 line in a Shift-JIS file,
    // which holds a single command in the middle of its sentence. An empty result means that no
    // command was found, and callers check for it.
    if (from == std::string::npos) {
        from = report.find("; dotfont import ");
        to = report.find(" rewrites every line");
        if (from == std::string::npos || to == std::string::npos)
            return {};
        // Skips the "; " in front, so the command starts at "dotfont".
        return {report.substr(from + 2, to - from - 2)};
    }
    // The 18 is the length of "convert it first: ".
    std::string commands = report.substr(from + 18, to - from - 18);
    std::vector<std::string> each;
    // Alternatives are parted by ", or ", five characters long. The loop has no condition of its
    // own and ends at the last command, where no further separator is found.
    for (std::size_t at = 0, comma;; at = comma + 5) {
        comma = commands.find(", or ", at);
        // For the last command comma is npos, and the huge count it makes is cut by substr to the
        // end of the text.
        each.push_back(commands.substr(at, comma - at));
        if (comma == std::string::npos)
            return each;
    }
}

// Every command that check suggests for a file that is not Shift-JIS,
// or Shift-JIS but for a glyph pasted in UTF-8, run by the shell with the
// system's iconv, makes a font that check passes and dotasm converts to
// the glyphs drawn.
TEST(CheckMessages, EachCommandSuggestedConvertsTheFile)
{
    const std::string cells_only = utf8_glyph(0x41);
    // One font for each way a file can fail to be Shift-JIS: UTF-8 bare, with a byte-order mark,
    // pasted after a Shift-JIS glyph, with a Japanese remark, and UTF-16. The remark replaces the
    // header that substr(4) removes, so its eight rows still follow a header.
    const std::string fonts[] = {cells_only, "\xEF\xBB\xBF" + cells_only, glyph_of_code(0x40) + cells_only,
                                 cells_only + ":42 ; 二\n" + utf8_glyph(0x43).substr(4),
                                 "\xFF\xFE" + utf16(cells_only, true)};
    // The suggested commands say plain "dotfont", so the directory of the built binary goes first
    // in the search path and an installed one is not run instead. The old PATH stays behind it,
    // outside the quotes so that the shell expands it, for iconv to be found.
    const std::string path = "PATH='" + std::filesystem::path(DOTFONT_BINARY).parent_path().string() + "':$PATH ";
    // The rows of the zero as bytes, the leftmost cell in the lowest bit: "..###..." sets bits 2,
    // 3 and 4, which is 0x1C, and ".#...#.." sets bits 1 and 5, which is 0x22.
    const std::vector<std::uint8_t> zero = {0x1C, 0x22, 0x32, 0x2A, 0x26, 0x22, 0x1C, 0x00};
    for (const std::string &font : fonts) {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), font);
        std::vector<std::string> commands = suggested_commands(dotfont(dir, {"check", "font.txt"}).errors);
        // Without this a report that suggests nothing would leave the inner loop empty and the
        // font would seem to pass.
        ASSERT_FALSE(commands.empty()) << font;
        for (const std::string &command : commands) {
            run_result run = run_dotasm(dir, {.args = {"-c", path + command}, .program = "/bin/sh"});
            ASSERT_EQ(run.status, 0) << command << ": " << run.errors;
            // The converted file must draw no diagnostic at all, not merely no error.
            EXPECT_EQ(dotfont(dir, {"check", "font-sjis.txt"}).errors, "") << command;
            // Being silent under check is not enough: the file is also run through dotasm, and the
            // dots of its first glyph are compared.
            std::vector<ank8h_block> blocks = dotasm_blocks(read_file(dir.in_work("font-sjis.txt")));
            ASSERT_FALSE(blocks.empty()) << command;
            EXPECT_EQ(std::vector<std::uint8_t>(blocks[0].rows.begin(), blocks[0].rows.end()), zero) << command;
            // The next command writes to the same name. Were this file left, a command that wrote
            // nothing would be judged by the result of the one before.
            std::filesystem::remove(dir.in_work("font-sjis.txt"));
        }
    }
}

// Under a UTF-8 locale a line written in UTF-8 is quoted as it stands, its
// column counted as the screen shows it, a full-width character two.
TEST(CheckMessages, AUtf8LineIsQuotedAsItStandsUnderAUtf8Locale)
{
    scratch_dir dir;
    std::string row = "\u3000＠\u3000＠\u3000＠\u3000\u3000; 3";
    write_file(dir.in_work("font.txt"), zero_with_row(0x41, 3, row));
    run_result run =
        run_dotasm(dir, {.args = {"check", "font.txt"}, .program = DOTFONT_BINARY, .environment = {"LC_ALL=C.UTF-8"}});
    // Written out in full because at() turns the message into Shift-JIS, whereas here it is
    // expected in UTF-8. The blank cell before the '＠' fills columns 1 and 2, so the column is 3
    // and two spaces precede the caret, although the cell has three bytes.
    EXPECT_EQ(run.errors, "font.txt:5:3: warning: '＠' written in UTF-8 here: dotasm sees no dot in it; dotfont import "
                          "font.txt -o font-sjis.txt rewrites every line in Shift-JIS [-Winvalid-sjis]\n"
                          " 5 | " +
                              row + "\n   |   ^\n");
}

// The commands name the file as given only where a shell reads the name
// as it stands.
TEST(CheckMessages, CommandsLeaveOutANameTheShellWouldReadOtherwise)
{
    scratch_dir dir;
    const struct {
        // The second field is the name without its ".txt", which is added when the commands are
        // put together. It is "font" where the real name must not appear: one with a semicolon,
        // blanks and a substitution, one that begins with a hyphen, and one that is not ASCII.
        std::string name, in_commands;
    } cases[] = {
        {"sub/my-font_2.txt", "sub/my-font_2"}, {"a;b $(x).txt", "font"}, {"-n.txt", "font"}, {"フォント.txt", "font"}};
    std::filesystem::create_directory(dir.in_work("sub"));
    for (const auto &c : cases) {
        write_file(dir.in_work(c.name), utf8_glyph(0x41));
        // The "--" ends the options, so that "-n.txt" is opened as a file and not read as an
        // option.
        std::vector<std::string> commands = suggested_commands(dotfont(dir, {"check", "--", c.name}).errors);
        // A plain UTF-8 file is suggested both commands, and the name has to be right in each of
        // them, for the input as well as the output.
        EXPECT_EQ(commands, (std::vector<std::string>{
                                "dotfont import " + c.in_commands + ".txt -o " + c.in_commands + "-sjis.txt",
                                "iconv -f UTF-8 -t CP932 " + c.in_commands + ".txt > " + c.in_commands + "-sjis.txt"}))
            << c.name;
    }
}

// A font that never ends, its diagnostics read by a filter that stops
// after the first line: check ends at once, as filters do, and its status
// says that it reported.
TEST(CheckMessages, AReaderThatStopsEndsTheRunQuietly)
{
    scratch_dir dir;
    std::string row = " " + sjis("\u3000＠\u3000＠\u3000＠\u3000\u3000") + "; 3";
    // The first argument after the script becomes $0, here the dotfont binary, and the row becomes
    // $1, which yes repeats without end. Passed this way the row needs no quoting inside the
    // script. Bash is named because PIPESTATUS is its own; index 1 is check, the second command of
    // the pipeline, whose status would otherwise be hidden by that of head.
    run_result run = run_dotasm(
        dir, {.args = {"-c", "yes \"$1\" | \"$0\" check - 2>&1 | head -n 1 >first.txt; exit ${PIPESTATUS[1]}",
                       DOTFONT_BINARY, row},
              .time_limit = 30,
              .program = "/bin/bash"});
    // If check went on after its reader had left, the endless input would keep it busy until the
    // time limit, which shows here.
    EXPECT_FALSE(run.timed_out);
    // Death by SIGPIPE would come out of the shell as 141, that is 128 + 13, so this also tells
    // that check ended by itself.
    EXPECT_EQ(run.status, 1);
    // The diagnostics of check go into the pipe, so anything left here would be a complaint about
    // the broken pipe.
    EXPECT_EQ(run.errors, "");
    // Standard input is named "-" in the report. Head keeps one line, so the quoted row and the
    // caret are absent.
    EXPECT_EQ(read_file(dir.in_work("first.txt")),
              "-:1:1: warning: this line is no header, but dotasm takes it for one: its text becomes the comment of a "
              "glyph made of the 8 lines after it (a stray ninth row, or a missing header?) [-Wno-header]\n");
}

} // namespace
