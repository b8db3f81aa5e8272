// SPDX-License-Identifier: MIT
#include "reference_converter.h"

#include <cstdio>
#include <vector>

namespace {

// A line lacks its LF when the source ends without one or when a NUL cut it off; one is added so
// that the next piece starts on its own line.
std::string ended(const std::string &line)
{
    return line.ends_with('\n') ? line : line + "\n";
}

// Needs nine lines, the header at index 0 and the rows at 1 to 8. The rows come first as comments,
// then as one data line that ends with the header.
std::string block(const std::vector<std::string> &glyph)
{
    std::string out = "\n";
    for (std::size_t i = 1; i <= 8; i++)
        out += "\t\t; " + ended(glyph[i]);
    out += "\t.DATA.B\t";
    for (std::size_t i = 1; i <= 8; i++) {
        // A row byte is at most 0xFF, so the longest text is H'0FF: five characters and the NUL.
        char constant[8];
        std::snprintf(constant, sizeof constant, "H'%03X", reference_row_byte(glyph[i]));
        out += constant;
        if (i < 8)
            out += ',';
    }
    return out + "\t; " + ended(glyph[0]);
}

// The finished glyphs, each its header and eight rows.
std::vector<std::vector<std::string>> glyphs_of(const std::vector<std::string> &lines)
{
    std::vector<std::vector<std::string>> glyphs;
    std::vector<std::string> glyph;
    for (const std::string &line : lines) {
        // Only a line that is empty up to its LF is skipped. One cut to nothing by a leading NUL
        // does not start with LF and counts as a row.
        if (line.starts_with('\n'))
            continue;
        // A header drops an unfinished glyph before it.
        if (line.starts_with(':'))
            glyph.clear();
        glyph.push_back(line);
        if (glyph.size() == 9) {
            glyphs.push_back(glyph);
            glyph.clear();
        }
    }
    return glyphs;
}

} // namespace

std::vector<std::string> reference_lines(std::string_view source)
{
    std::string text;
    for (char c : source.substr(0, source.find('\x1A')))
        if (c != '\r')
            text += c;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t lf = text.find('\n', at);
        std::size_t stop = lf == std::string::npos ? text.size() : lf + 1;
        std::string line = text.substr(at, stop - at);
        // The cut takes the LF too: "ab", NUL, "cd", LF becomes "ab".
        lines.push_back(line.substr(0, line.find('\0')));
        at = stop;
    }
    return lines;
}

std::string dos(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

unsigned reference_row_byte(std::string_view row)
{
    unsigned value = 0;
    // The leftmost cell is the lowest bit: '＠' in cells 2, 3 and 4 gives 4 + 8 + 16 = 0x1C. Cells
    // missing from a short row stay 0.
    for (std::size_t i = 0; i < 8; i++)
        if (row.size() >= 2 * i + 2 && row.substr(2 * i, 2) == "\x81\x97")
            value |= 1u << i;
    return value;
}

reference_result reference_convert(std::string_view source)
{
    std::vector<std::string> lines = reference_lines(source);
    std::string output, echo;
    // Every line is echoed, even those that end up in no glyph, and the colour reset follows the
    // line's LF.
    for (const std::string &line : lines)
        echo += "\033[34m" + line + "\033[m";
    for (const std::vector<std::string> &glyph : glyphs_of(lines))
        output += block(glyph);
    return {dos(output) + "\x1A", dos(echo)};
}

std::string reference_row_bytes(std::string_view source)
{
    std::string bytes;
    for (const std::vector<std::string> &glyph : glyphs_of(reference_lines(source)))
        for (std::size_t i = 1; i <= 8; i++)
            bytes += static_cast<char>(reference_row_byte(glyph[i]));
    return bytes;
}
