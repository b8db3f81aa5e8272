// SPDX-License-Identifier: MIT
// The font source read through the DOS input stream and the grouping rules
// that dotasm uses, one line at a time, without the glyph at a time fast
// path of dotasm's reading loop.
#include "source/font_source.h"

#include "glyph_grouping.h"
#include "text/hex_digits.h"
#include "output/piece_copy.h"
#include "row_packing.h"

namespace {


bool ends_code(std::string_view rest)
{
    return rest.empty() || rest.front() == ' ' || rest.front() == '\t' || rest.front() == ';';
}

void finish_glyph(font_glyph &glyph)
{
    for (std::size_t row = 0; row < glyph.rows.size(); row++)
        glyph.rows[row] = glyph.text[row + 1].size() >= sizeof(font::bufc) ? encode_row_simd(glyph.text[row + 1])
                                                                           : encode_row(glyph.text[row + 1]);
    glyph.code = header_code(glyph.text[0]);
}

// The unfinished glyph in the slots before `row_ct`, as dropped.
dropped_glyph unfinished(const font_source &source, drop_reason reason, long next_header_line)
{
    return {source.glyph.text[0], source.glyph.line[0], static_cast<int>(source.row_ct), reason, next_header_line};
}

// Sorts the line by its first piece, which tells its kind as well as the
// whole line does, and gives the string that keeps it: a glyph's slot, or
// the storage of blank lines.
std::string &place_line(font_source &source, source_line &line, dos_line first_piece)
{
    if (is_blank_line(first_piece)) {
        line.kind = line_kind::blank;
        return source.blank_line;
    }
    line.kind = is_header_line(first_piece) ? line_kind::header : line_kind::row;
    if (glyph_dropped_by(source.row_ct, first_piece)) {
        source.group_dropped = true;
        source.dropped = unfinished(source, drop_reason::header_came, line.number);
    }
    line.slot = glyph_slot(source.row_ct, first_piece);
    source.glyph.line[line.slot] = line.number;
    return source.glyph.text[line.slot];
}

void note_piece(source_line &line, const dos_line_notes &notes, std::size_t offset)
{
    if (notes.crs_removed > 0 && line.crs_removed == 0)
        line.first_cr_at = offset + notes.first_cr_at;
    line.crs_removed += notes.crs_removed;
    line.cut_at_nul = line.cut_at_nul || notes.cut_at_nul;
}

// A line's text into the string that keeps it. The rows of a font are
// mostly of one length, so that the string's size rarely changes and the
// copy, without a call, is all the work.
void keep_text(std::string &text, std::string_view piece)
{
    text.resize(piece.size());
    copy_piece(text.data(), piece);
}

// Reads the rest of a line that comes in pieces into `text`, up to its
// last piece.
read_result read_pieces(font_source &source, source_line &line, std::string &text, dos_line &piece)
{
    while (piece.continues) {
        read_result got = dos_read_line_noted(source.in, piece);
        if (got != read_result::line)
            return got;
        note_piece(line, source.in.notes, text.size());
        text += piece.text; // after a NUL, only the empty last piece comes
    }
    return read_result::line;
}

// Reads the next line straight into the string that keeps it, and groups
// it. At the end of the input `line` still holds the last line.
read_result read_and_group(font_source &source, source_line &line)
{
    dos_line piece;
    read_result got = dos_read_line_noted(source.in, piece);
    if (got != read_result::line) {
        if (got == read_result::end_of_input)
            source.crs_at_end = source.in.notes.crs_removed;
        return got;
    }
    // Every line but the last ends with an LF or at a NUL, whose line's LF
    // is dropped with its tail.
    // Each field set once, none zeroed first: a field read back from
    // stores that overlap it waited for them.
    const dos_line_notes &notes = source.in.notes;
    line.text = {};
    line.number = source.lines_read + 1;
    line.has_lf = false;
    line.slot = 0;
    line.crs_removed = notes.crs_removed;
    line.first_cr_at = notes.first_cr_at;
    line.cut_at_nul = notes.cut_at_nul;
    std::string &text = place_line(source, line, piece);
    keep_text(text, piece.text);
    if (piece.continues && (got = read_pieces(source, line, text, piece)) != read_result::line)
        return got;
    line.has_lf = piece.has_lf;
    line.text = text;
    source.lines_read++;
    source.last_has_lf = line.has_lf;
    source.last_width = line.text.size();
    if (line.kind != line_kind::blank) {
        if (glyph_completed_at(line.slot)) {
            finish_glyph(source.glyph);
            source.glyph_completed = true;
        }
        source.row_ct = slot_after(line.slot);
    }
    return read_result::line;
}

// What follows the Ctrl-Z, piece by piece: its bytes, whether any is
// more than a line end, and the headers before a second Ctrl-Z, those of
// a font joined after the first with cat.
void scan_after_ctrl_z(font_source &source, std::string_view bytes, bool &line_start, bool &counting)
{
    source.bytes_after_ctrl_z += static_cast<long long>(bytes.size());
    for (char c : bytes) {
        source.text_after_ctrl_z = source.text_after_ctrl_z || (c != '\r' && c != '\n');
        counting = counting && c != 0x1A;
        source.headers_after_ctrl_z += counting && line_start && c == ':';
        line_start = c == '\n' || (line_start && c == '\r');
    }
}

// Where the Ctrl-Z that ended the input stood (after the last line's LF,
// or after its text), and what follows it, which the input stream does
// not read.
void note_ctrl_z(font_source &source)
{
    source.ended_at_ctrl_z = true;
    if (source.lines_read == 0 || source.last_has_lf) {
        source.ctrl_z_line = source.lines_read + 1;
        source.ctrl_z_column = 1;
    } else {
        source.ctrl_z_line = source.lines_read;
        source.ctrl_z_column = source.last_width + 1;
    }
    bool line_start = source.ctrl_z_column == 1, counting = true;
    scan_after_ctrl_z(source, source.in.read_past_ctrl_z, line_start, counting);
    char scratch[16 * 1024];
    for (long n; (n = source_read(source.in.source, scratch, sizeof scratch)) > 0;)
        scan_after_ctrl_z(source, {scratch, static_cast<std::size_t>(n)}, line_start, counting);
}

void note_end(font_source &source)
{
    if (source.ended)
        return;
    source.ended = true;
    if (source.in.ctrl_z)
        note_ctrl_z(source);
    if (source.row_ct != 0) {
        source.group_dropped = true;
        source.dropped = unfinished(source, drop_reason::end_of_input, 0);
    }
}

} // namespace

void source_open(font_source &source, byte_source bytes, std::size_t buffer_size)
{
    dos_input in = std::move(source.in);
    source = font_source{};
    source.in = std::move(in);
    dos_open(source.in, bytes, buffer_size);
}

read_result read_source_line(font_source &source, source_line &line)
{
    source.glyph_completed = false;
    source.group_dropped = false;
    read_result got = read_and_group(source, line);
    if (got != read_result::line)
        note_end(source);
    return got;
}

const char *shaped_glyph_ahead(const font_source &source)
{
    if (source.row_ct != 0)
        return nullptr;
    std::string_view unread = dos_plain_unread(source.in);
    return starts_with_shaped_glyph(unread) ? unread.data() : nullptr;
}

void take_shaped_glyph(font_source &source, const char *glyph, source_line &last)
{
    dos_take_lines(source.in, shaped_glyph_size);
    shaped_slots lines{glyph};
    long first = source.lines_read + 1 + shaped_header_line;
    for (std::size_t slot = 0; slot < glyph_slots; slot++) {
        keep_text(source.glyph.text[slot], lines[slot].text);
        source.glyph.line[slot] = first + static_cast<long>(slot);
    }
    finish_glyph(source.glyph);
    source.lines_read += shaped_lines_count;
    source.last_has_lf = true;
    source.last_width = shaped_row_size;
    source.glyph_completed = true;
    source.group_dropped = false;
    last = {source.glyph.text[last_glyph_slot], source.lines_read, line_kind::row, true, last_glyph_slot};
}

int header_code(std::string_view text)
{
    if (text.size() < 2 || text[0] != ':')
        return -1;
    int code = 0;
    std::size_t digits = 0;
    for (; digits < 2 && 1 + digits < text.size() && hex_digit(text[1 + digits]) >= 0; digits++)
        code = code * 16 + hex_digit(text[1 + digits]);
    if (digits == 0 || !ends_code(text.substr(1 + digits)))
        return -1;
    return code;
}
