// SPDX-License-Identifier: MIT
// The reading loop: lines grouped into glyphs by the rules of
// glyph_grouping.h, echoed and stored in line slots, each complete glyph
// handed to the glyph writer.
#include "font_reader.h"

#include "dos_output.h"
#include "glyph_grouping.h"
#include "glyph_shape.h"
#include "glyph_writer.h"
#include "line_slot.h"

#include <array>

namespace {

constexpr dos_format echo_format = "\033[34m%s\033[m";

// Echoes and stores a line that comes in pieces, as its pieces arrive.
read_result echo_and_store_pieces(dos_input &fp_i, dos_output &console, dos_line piece, line_slot &slot)
{
    dos_print_begin(console, echo_format, piece.text);
    slot_assign(slot, piece);
    while (piece.continues) {
        read_result got = dos_read_line(fp_i, piece);
        if (got != read_result::line)
            return got;
        dos_print_more(console, piece.text);
        slot_append(slot, piece.text);
    }
    dos_print_end(console, echo_format, piece.has_lf);
    return read_result::line;
}

// Echoes `line` and stores it in `slot`, with the rest of its pieces.
read_result echo_and_store(dos_input &fp_i, dos_output &console, dos_line line, line_slot &slot)
{
    if (line.continues)
        return echo_and_store_pieces(fp_i, console, line, slot);
    dos_print_line(console, echo_format, line);
    slot_assign(slot, line);
    return read_result::line;
}

glyph_lines lines_of(const std::array<line_slot, glyph_slots> &font_buf)
{
    glyph_lines lines;
    for (std::size_t i = 0; i < lines.size(); i++)
        lines[i] = slot_line(font_buf[i]);
    return lines;
}

// Takes and echoes the blank lines that stand first in the buffer, then the
// next line into `line`; false where that line is no usual one.
bool take_blank_lines(dos_input &fp_i, dos_output &console, dos_cursor &cursor, dos_line &line)
{
    while (dos_take_usual_line(cursor, line)) {
        if (!is_blank_line(line))
            return true;
        dos_print_line(console, echo_format, line);
        dos_commit(fp_i, cursor);
    }
    return false;
}

// Takes a whole glyph when its lines all stand in the input buffer and are
// usual ones (see dos_take_usual_line): blank lines, the line that takes
// the header's slot, and eight rows that are neither blank nor headers. They
// are echoed and written straight from the buffer, as no refill comes
// between them: no slot copy, and the reading state stays in registers,
// far fewer instructions than line by line. False, with no line but blank
// ones taken, for anything else: the general loop below takes the next
// line. `lines` is only storage, kept from glyph to glyph: made afresh for
// each, it cost instructions every glyph.
bool take_usual_glyph(dos_input &fp_i, dos_output &fp_o, dos_output &console, glyph_lines &lines)
{
    dos_cursor cursor;
    if (!dos_cursor_of(fp_i, cursor) || !take_blank_lines(fp_i, console, cursor, lines[0]))
        return false;
    for (std::size_t row_ct = 1; row_ct <= last_glyph_slot; row_ct++) {
        dos_line &row = lines[row_ct];
        if (!dos_take_usual_line(cursor, row) || is_blank_line(row) || is_header_line(row))
            return false;
    }
    dos_commit(fp_i, cursor);
    dos_print_lines(console, echo_format, lines);
    write_glyph(lines, fp_o);
    return true;
}

// Takes a glyph of the usual shape (glyph_shape.h) with the blank line
// before it, when it stands whole in the input buffer: its lines are known
// from one comparison, so no line is looked for. False, with nothing
// taken, for anything else.
bool take_shaped_glyph(dos_input &fp_i, dos_output &fp_o, dos_output &console)
{
    std::string_view glyph;
    if (!dos_take_shaped_glyph(fp_i, glyph))
        return false;
    dos_print_lines(console, echo_format, shaped_lines{glyph.data()});
    write_shaped_glyph(glyph.data(), fp_o);
    return true;
}

font_result result_of(read_result got)
{
    return got == read_result::read_error ? font_result::read_error : font_result::end_of_input;
}

} // namespace

font_result read_font(dos_input &fp_i, dos_output &fp_o, dos_output &console, reading_paths paths)
{
    std::array<line_slot, glyph_slots> font_buf;
    std::size_t row_ct = 0; // the slot that receives the next line
    glyph_lines usual_lines;
    for (;;) {
        if (row_ct == 0 && paths == reading_paths::all &&
            (take_shaped_glyph(fp_i, fp_o, console) || take_usual_glyph(fp_i, fp_o, console, usual_lines))) {
            if (fp_o.failed)
                return font_result::write_error;
            continue;
        }
        dos_line line;
        read_result got = dos_read_line(fp_i, line);
        if (got != read_result::line)
            return result_of(got);
        if (is_blank_line(line)) {
            dos_print_line(console, echo_format, line);
            continue;
        }
        row_ct = glyph_slot(row_ct, line); // an unfinished glyph is dropped
        got = echo_and_store(fp_i, console, line, font_buf[row_ct]);
        if (got != read_result::line)
            return result_of(got);
        if (glyph_completed_at(row_ct)) {
            write_glyph(lines_of(font_buf), fp_o);
            if (fp_o.failed)
                return font_result::write_error;
        }
        row_ct = slot_after(row_ct);
    }
}
