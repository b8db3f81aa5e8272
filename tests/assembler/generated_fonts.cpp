// SPDX-License-Identifier: MIT
#include "generated_fonts.h"

#include <cstdint>
#include <iterator>
#include <string_view>

namespace {

// Builds a font source as one string, drawing every random choice from a generator seeded by the
// font's number, so a font can be made again from its number and damage. The text grows strictly
// forward: a glyph is a header and eight rows, a row is cells, then a remark, then a line end, and
// each step appends to the shared font_writer. A damage bit is tested before its draw, so an unset
// bit uses up no random number, and the same number with other damage gives other dots too.
constexpr std::string_view set_dot = "\x81\x97";   // '＠'
constexpr std::string_view clear_dot = "\x81\x40"; // the full-width space

// xorshift64, seeded per font.
struct random_bytes {
    // Must not be zero: shifts and XORs of zero give zero, and every draw would then be 0.
    std::uint64_t state;
    // Gives 0 to bound - 1 and advances the state, so adding, dropping or reordering a call
    // changes all that follows in the font. A bound of 0 would divide by zero.
    unsigned below(unsigned bound)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<unsigned>(state % bound);
    }
    bool one_in(unsigned n) { return below(n) == 0; }
};

struct font_writer {
    random_bytes random;
    unsigned damage;
    std::string text;
    bool has(unsigned bit) const { return (damage & bit) != 0; }
};

// A byte for a row tail or a header under the font's damage; never LF or
// Ctrl-Z, which would end the line or the input.
char tail_byte(font_writer &font)
{
    // The tail may hold NUL or CR here, even when nul_bytes and odd_line_ends are unset.
    if (font.has(every_byte)) {
        char c = static_cast<char>(font.random.below(256));
        return c == '\n' || c == '\x1A' ? ' ' : c;
    }
    constexpr std::string_view plain = "0123456789 ;:ABCDEFabcdef-=";
    return plain[font.random.below(static_cast<unsigned>(plain.size()))];
}

void append_tail(font_writer &font, unsigned length)
{
    for (unsigned i = 0; i < length; i++)
        font.text += tail_byte(font);
}

// Text that a careless reading of a comment would take for source.
void append_assembler_text(font_writer &font)
{
    constexpr std::string_view pieces[] = {
        "; .DATA.B H'0FF", "\t.byte 1,2", "! #", "'", "\"", "\\", "$", "H'", "/*", "*/",
        " .end", ":", ",", "\\\"", "#include x",
    };
    font.text += pieces[font.random.below(std::size(pieces))];
}

void end_line(font_writer &font)
{
    // The second draw adds a blank line, which must not count as a row.
    if (font.has(odd_line_ends) && font.random.one_in(4))
        font.text += '\n';
    else
        font.text += "\r\n";
    if (font.has(odd_line_ends) && font.random.one_in(6))
        font.text += font.random.one_in(2) ? "\r\n" : "\n";
}

// Whatever follows the cells: the customary remark, and the damage.
void append_line_rest(font_writer &font, unsigned row)
{
    // One digit is enough, as rows run from 0 to 7.
    font.text += "; ";
    font.text += static_cast<char>('0' + row);
    if (font.has(long_rows) && font.random.one_in(4))
        append_tail(font, 1000 + font.random.below(4000));
    if (font.has(assembler_text) && font.random.one_in(2))
        append_assembler_text(font);
    if (font.has(every_byte) && font.random.one_in(2))
        append_tail(font, 1 + font.random.below(40));
    if (font.has(odd_line_ends) && font.random.one_in(8))
        font.text += '\r';
    // Comes last, since a NUL ends the text of its line: the bytes after it must leave no trace in
    // the output.
    if (font.has(nul_bytes) && font.random.one_in(6)) {
        font.text += '\0';
        append_tail(font, font.random.below(20));
    }
}

void append_cell(font_writer &font)
{
    if (font.random.one_in(40))
        font.text += "\x82\xA0"; // another full-width character: a clear dot
    else
        font.text += font.random.one_in(2) ? set_dot : clear_dot;
}

void append_row(font_writer &font, unsigned row)
{
    // One row in ten is short, with 0 to 7 cells; its absent cells must read as clear dots.
    unsigned cells = font.random.one_in(10) ? font.random.below(8) : 8;
    for (unsigned i = 0; i < cells; i++) {
        // Both strays go between cells, never inside a two-byte character. The CR vanishes on
        // reading, while the NUL cuts the row's remaining cells off.
        if (font.has(odd_line_ends) && font.random.one_in(50))
            font.text += '\r';
        if (font.has(nul_bytes) && font.random.one_in(60))
            font.text += '\0';
        append_cell(font);
    }
    append_line_rest(font, row);
    end_line(font);
}

void append_header(font_writer &font, unsigned code)
{
    constexpr char hex[] = "0123456789ABCDEF";
    font.text += ':';
    // The high digit comes first: code 0xA7 gives ":A7".
    font.text += hex[code >> 4 & 0xF];
    font.text += hex[code & 0xF];
    if (font.has(stray_headers) && font.random.one_in(3))
        append_tail(font, font.random.below(30));
    if (font.has(assembler_text) && font.random.one_in(3))
        append_assembler_text(font);
    if (font.has(nul_bytes) && font.random.one_in(6)) {
        font.text += '\0';
        append_tail(font, font.random.below(20));
    }
    end_line(font);
}

void append_glyph(font_writer &font, unsigned code)
{
    append_header(font, code);
    for (unsigned row = 0; row < 8; row++) {
        // A header here drops the rows so far and starts a new glyph.
        if (font.has(stray_headers) && font.random.one_in(30))
            append_header(font, font.random.below(256));
        append_row(font, row);
    }
}

void append_glyphs(font_writer &font, unsigned count)
{
    for (unsigned i = 0; i < count; i++)
        append_glyph(font, font.random.below(256));
}

} // namespace

std::string generated_font(unsigned number, unsigned damage)
{
    font_writer font{{0x9E3779B97F4A7C15u ^ (std::uint64_t{number} + 1) * 0xBF58476D1CE4E5B9u}, damage, {}};
    append_glyphs(font, 4 + font.random.below(20));
    // Cuts all trailing CRs and LFs, blank lines included, and does so before the Ctrl-Z is added,
    // so that with both bits set the Ctrl-Z directly ends an unended row.
    if (font.has(no_final_line_end))
        font.text.erase(font.text.find_last_not_of("\r\n") + 1);
    if (font.has(text_after_ctrl_z)) {
        font.text += '\x1A';
        append_glyphs(font, 2);
    }
    return font.text;
}
