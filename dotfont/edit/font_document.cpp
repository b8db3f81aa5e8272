// SPDX-License-Identifier: MIT
// The drawn source in memory, read by the same reading as dotfont check,
// and changed in place a line at a time.
#include "edit/font_document.h"

#include "source/drawn_writer.h"
#include "source/read_drawn_source.h"
#include "source/line_index.h"
#include "picture/sample_text.h"
#include "text/hex_digits.h"
#include "text/shift_jis.h"

#include <algorithm>

namespace {

constexpr std::size_t cell_bytes = 16; // eight cells of two bytes

bool is_code(int code)
{
    return code >= 0x00 && code <= 0xFF;
}

void index_lines(font_document &document)
{
    std::string_view text = std::string_view(document.bytes).substr(0, document.end_of_text);
    document.line_starts = line_starts_of(text);
    std::size_t first_lf = text.find('\n');
    bool lf_alone = first_lf != std::string_view::npos && (first_lf == 0 || text[first_lf - 1] != '\r');
    document.line_end = lf_alone ? "\n" : "\r\n";
}

// Keeps each glyph's code, rows and lines, and where the text ends.
struct document_reader {
    font_document &document;
    void glyph(const font_glyph &glyph) { document.glyphs.push_back(source_of(glyph)); }
    void end(const font_source &source, const source_line &)
    {
        document.end_of_text = document.bytes.size();
        if (source.ended_at_ctrl_z)
            document.end_of_text -= static_cast<std::size_t>(source.bytes_after_ctrl_z) + 1;
    }
};

void reread(font_document &document)
{
    document.glyphs.clear();
    document_reader reader{document};
    read_drawn_bytes(document.bytes, reader);
    index_lines(document);
}

// Where a line's line end begins: its LF, the CR before it, or the end of
// the text for a last line without one.
std::size_t content_end(const font_document &document, long line)
{
    std::string_view text = std::string_view(document.bytes).substr(0, document.end_of_text);
    std::size_t lf = text.find('\n', line_offset(document, line));
    if (lf == std::string_view::npos)
        return text.size();
    return lf > 0 && text[lf - 1] == '\r' ? lf - 1 : lf;
}

// Where the line after it begins.
std::size_t line_after(const font_document &document, long line)
{
    auto next = static_cast<std::size_t>(line);
    return next < document.line_starts.size() ? document.line_starts[next] : document.end_of_text;
}

std::string_view content_of(const font_document &document, long line)
{
    std::size_t start = line_offset(document, line);
    return std::string_view(document.bytes).substr(start, content_end(document, line) - start);
}

// An empty line with its line end.
bool is_blank(const font_document &document, long line)
{
    if (line < 1 || static_cast<std::size_t>(line) > document.line_starts.size())
        return false;
    std::size_t start = line_offset(document, line);
    return content_end(document, line) == start && line_after(document, line) > start;
}

std::string cells_of(std::uint8_t row)
{
    std::string cells;
    for (int cell = 0; cell < 8; cell++)
        cells += row >> cell & 1 ? full_width_at : full_width_space;
    return cells;
}

// A change of bytes, applied last to first so that the offsets hold.
struct byte_change {
    std::size_t at = 0, count = 0;
    std::string with;
};

void apply(font_document &document, std::vector<byte_change> changes)
{
    std::sort(changes.begin(), changes.end(), [](const byte_change &a, const byte_change &b) { return a.at > b.at; });
    for (const byte_change &change : changes)
        document.bytes.replace(change.at, change.count, change.with);
    reread(document);
}

// The row's cells in place of its first sixteen bytes; a row whose cells
// are cut short, or hold a CR or a NUL, is rewritten whole as dotasm reads
// it, with the new cells in front.
byte_change row_change(const font_document &document, long line, std::uint8_t row)
{
    std::string_view content = content_of(document, line);
    std::size_t start = line_offset(document, line);
    std::string_view cells = content.substr(0, cell_bytes);
    if (cells.size() == cell_bytes && cells.find_first_of(std::string_view("\r\0", 2)) == std::string_view::npos)
        return {start, cell_bytes, cells_of(row)};
    std::string read_text;
    for (char c : content.substr(0, content.find('\0')))
        if (c != '\r')
            read_text += c;
    return {start, content.size(), cells_of(row) + read_text.substr(std::min(read_text.size(), cell_bytes))};
}

std::string code_digits(int code)
{
    return hex_digits(static_cast<std::uint8_t>(code));
}

// One blank glyph in the sample's layout, with the file's line ends.
std::string blank_glyph_lines(const font_document &document, int code)
{
    std::string lines = write_drawn_font({{code, {}}});
    lines.pop_back(); // the Ctrl-Z
    if (document.line_end == "\n")
        std::erase(lines, '\r');
    return lines;
}

bool ends_with_blank_line(std::string_view before)
{
    return before.empty() || before.ends_with("\n\n") || before.ends_with("\n\r\n");
}

} // namespace

void document_load(font_document &document, std::string bytes)
{
    document.bytes = std::move(bytes);
    reread(document);
}

std::size_t line_offset(const font_document &document, long line)
{
    auto index = static_cast<std::size_t>(line - 1);
    return index < document.line_starts.size() ? document.line_starts[index] : document.end_of_text;
}

bool set_glyph_rows(font_document &document, std::size_t glyph, const glyph_rows &rows)
{
    if (glyph >= document.glyphs.size())
        return false;
    const source_glyph &old = document.glyphs[glyph];
    std::vector<byte_change> changes;
    for (std::size_t row = 0; row < rows.size(); row++)
        if (rows[row] != old.rows[row])
            changes.push_back(row_change(document, old.line[row + 1], rows[row]));
    apply(document, std::move(changes));
    return true;
}

bool add_blank_glyph(font_document &document, int code, std::size_t &added)
{
    if (!is_code(code))
        return false;
    std::string lines = blank_glyph_lines(document, code);
    auto higher = std::find_if(document.glyphs.begin(), document.glyphs.end(),
                               [code](const source_glyph &g) { return g.code > code; });
    added = static_cast<std::size_t>(higher - document.glyphs.begin());
    if (higher != document.glyphs.end()) {
        apply(document, {{line_offset(document, higher->line[0]), 0, lines + std::string(document.line_end)}});
        return true;
    }
    std::string_view before = std::string_view(document.bytes).substr(0, document.end_of_text);
    std::string prefix;
    if (!before.empty() && !before.ends_with('\n'))
        prefix += document.line_end;
    if (!ends_with_blank_line(std::string(before) + prefix))
        prefix += document.line_end;
    apply(document, {{document.end_of_text, 0, prefix + lines}});
    return true;
}

bool delete_glyph(font_document &document, std::size_t glyph)
{
    if (glyph >= document.glyphs.size())
        return false;
    const source_glyph &old = document.glyphs[glyph];
    std::size_t start = line_offset(document, old.line[0]);
    std::size_t end = line_after(document, old.line[8]);
    if (is_blank(document, old.line[8] + 1))
        end = line_after(document, old.line[8] + 1);
    else if (is_blank(document, old.line[0] - 1))
        start = line_offset(document, old.line[0] - 1);
    apply(document, {{start, end - start, {}}});
    return true;
}

bool set_glyph_code(font_document &document, std::size_t glyph, int code)
{
    if (glyph >= document.glyphs.size() || !is_code(code))
        return false;
    long header = document.glyphs[glyph].line[0];
    std::string_view content = content_of(document, header);
    std::size_t start = line_offset(document, header);
    if (!content.starts_with(':')) {
        apply(document, {{start, content.size(), ":" + code_digits(code)}});
        return true;
    }
    std::size_t code_end = std::min(content.find_first_of(" \t;"), content.size());
    apply(document, {{start + 1, code_end - 1, code_digits(code)}});
    return true;
}

std::string blank_ank_font()
{
    return write_blank_font(ank_codes());
}
