// The reading loop. Blank lines are skipped anywhere; a line starting with
// ':' is a header and starts a glyph; any other line is a row, and the
// eighth row after a header completes the glyph.
#include "font_reader.h"

#include "dos_stream.h"
#include "glyph_writer.h"

#include <array>

namespace {

constexpr dos_format echo_format = "\033[34m%s\033[m";

bool is_blank(dos_line line)
{
    return line.text.empty() && line.has_lf;
}

bool is_header(dos_line line)
{
    return line.text.starts_with(':');
}

// The glyph's lines, which stay in the input buffer while it is read.
glyph_lines lines_of(const dos_input &fp_i, const std::array<dos_line_ref, 9> &font_buf)
{
    glyph_lines lines;
    for (std::size_t i = 0; i < lines.size(); i++)
        lines[i] = dos_line_at(fp_i, font_buf[i]);
    return lines;
}

} // namespace

font_result read_font(dos_input &fp_i, dos_output &fp_o, dos_output &console)
{
    std::array<dos_line_ref, 9> font_buf;
    std::size_t row_ct = 0; // the slot that receives the next line
    for (;;) {
        dos_line line;
        read_result got = dos_read_line(fp_i, line);
        if (got == read_result::end_of_input)
            return font_result::end_of_input;
        if (got == read_result::read_error)
            return font_result::read_error;
        dos_print_line(console, echo_format, line);
        if (is_blank(line))
            continue;
        if (is_header(line))
            row_ct = 0; // a header always starts its glyph: an unfinished one is dropped
        font_buf[row_ct] = dos_ref(fp_i, line);
        if (row_ct == 0)
            dos_keep_from(fp_i, font_buf[0].at);
        if (row_ct < 8) {
            row_ct++;
            continue;
        }
        write_glyph(lines_of(fp_i, font_buf), fp_o);
        if (fp_o.failed)
            return font_result::write_error;
        dos_keep_from(fp_i, dos_keep_none);
        row_ct = 0;
    }
}
