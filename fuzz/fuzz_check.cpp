// SPDX-License-Identifier: MIT
// Fuzz target for dotfont check: arbitrary bytes through the font source
// reader and the checks, on memory. Beyond surviving, every diagnostic
// must point inside the line it quotes, quote that line as dotasm reads
// it, and come out the same whatever the input buffer's size; the glyphs
// must be those that dotasm writes, whether the glyphs of the usual shape
// are checked whole or line by line.
#include "check/font_checks.h"
#include "source/read_drawn_source.h"
#include "reference_converter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

#ifdef DOTASM_FUZZ_INPUT_BUFFER
constexpr std::size_t fuzz_input_buffer_size = DOTASM_FUZZ_INPUT_BUFFER;
#else
constexpr std::size_t fuzz_input_buffer_size = 7;
#endif

void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

struct checked {
    std::vector<diagnostic> diagnostics;
    std::string row_bytes; // of every glyph completed, in order
};

// Checks every line on its own, the glyphs' rows kept.
struct line_by_line_reader {
    font_checker checker;
    checked result;
    void glyph(const font_glyph &glyph) { result.row_bytes.append(glyph.rows.begin(), glyph.rows.end()); }
    void line(const font_source &source, const source_line &line) { check_line(checker, source, line); }
    void end(const font_source &source, const source_line &last) { check_end(checker, source, last); }
};

// The same, with the glyphs of the usual shape checked whole where the
// checks allow it, as dotfont check reads.
struct whole_glyph_reader : line_by_line_reader {
    bool takes_whole(const font_source &source, shaped_slots glyph) const
    {
        return takes_whole_glyph(checker, source, glyph);
    }
    void whole_glyph(const font_source &source) { check_whole_glyph(checker, source); }
};

// Checks with the reading's buffer of `buffer_size` bytes.
template <typename Reader>
checked check(std::string_view source, std::size_t buffer_size)
{
    static font_source reading; // its buffer is reused from input to input
    Reader reader;
    source_open(reading, memory_source(source), buffer_size);
    check_start(reader.checker, "font.txt");
    read_drawn_source(reading, reader);
    reader.result.diagnostics = std::move(reader.checker.ready);
    return std::move(reader.result);
}

std::string without_lf(std::string line)
{
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line;
}

void check_places(const std::vector<diagnostic> &diagnostics, const std::vector<std::string> &lines)
{
    for (const diagnostic &d : diagnostics) {
        require(d.line >= 1 && static_cast<std::size_t>(d.line) <= lines.size() + 1, "the line is in the file");
        std::size_t index = static_cast<std::size_t>(d.line) - 1;
        std::string as_read = index < lines.size() ? without_lf(lines[index]) : "";
        require(d.quoted == as_read, "the quoted line is the line as dotasm reads it");
        require(d.column >= 1 && d.column <= d.quoted.size() + 1, "the column is on the line or just past it");
        require(!d.message.empty() && d.message.find('\n') == std::string::npos, "the message is one line");
    }
}

bool same(const std::vector<diagnostic> &a, const std::vector<diagnostic> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); i++)
        if (a[i].kind != b[i].kind || a[i].line != b[i].line || a[i].column != b[i].column ||
            a[i].message != b[i].message)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view source(reinterpret_cast<const char *>(data), size);
    checked small = check<line_by_line_reader>(source, fuzz_input_buffer_size);
    checked usual = check<line_by_line_reader>(source, dos_input_buffer_size);
    check_places(small.diagnostics, reference_lines(source));
    require(same(small.diagnostics, usual.diagnostics), "the input buffer's size changes no diagnostic");
    require(small.row_bytes == reference_row_bytes(source), "the glyphs are those that dotasm writes");
    for (std::size_t buffer_size : {shaped_glyph_size + 1, std::size_t{1000}, dos_input_buffer_size}) {
        checked whole = check<whole_glyph_reader>(source, buffer_size);
        require(same(whole.diagnostics, usual.diagnostics), "glyphs checked whole change no diagnostic");
        require(whole.row_bytes == usual.row_bytes, "glyphs read whole are those read line by line");
    }
    require(check_font_bytes(source).size() == usual.diagnostics.size(), "check_font_bytes gives them all");
    return 0;
}
