// SPDX-License-Identifier: MIT
// Each export format's writer. The table formats (c, bin, gas) hold every
// code of a range, so that firmware indexes them by code; the font formats
// (bdf, psf, hex) hold the glyphs the font has, each under its code.
#include "export/export_formats.h"

#include "import/ank_code_points.h"
#include "text/hex_digits.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::array<std::string_view, 6> format_names = {"c", "bin", "gas", "bdf", "psf", "hex"};

std::string hex_byte(std::uint8_t byte, std::string_view prefix)
{
    return std::string(prefix) + hex_digits(byte);
}

// The character of an ANK code in UTF-8, for a comment; empty for none.
std::string character_of(int code)
{
    std::uint32_t point = ank_code_point(code, kana_form::half_width);
    if (point == 0)
        return {};
    std::string utf8;
    if (point < 0x80) {
        utf8 += static_cast<char>(point);
    } else { // U+FF61..U+FF9F: three bytes
        utf8 += static_cast<char>(0xE0 | point >> 12);
        utf8 += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (point & 0x3F));
    }
    return utf8;
}

// "0x41 'A'": a code and, where it has one, its character. A backslash or
// a quote is shown as a C character constant spells it.
std::string code_comment(int code)
{
    std::string comment = "0x" + hex_byte(static_cast<std::uint8_t>(code), "");
    std::string character = character_of(code);
    if (character == "\\" || character == "'")
        character = "\\" + character;
    return character.empty() ? comment : comment + " '" + character + "'";
}

// The font's file name inside a comment: the name alone, without the
// folders, and no "*/" to end the comment early.
std::string commented_name(std::string_view path)
{
    std::size_t slash = path.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    for (std::size_t at; (at = name.find("*/")) != std::string::npos;)
        name.replace(at, 2, "* /");
    return name;
}

// The table formats' codes: the range given, or the font's own.
struct code_span {
    int first = 0, last = -1;
};

code_span span_of(const std::vector<drawn_glyph> &glyphs, const export_settings &settings)
{
    if (settings.first >= 0)
        return {settings.first, settings.last};
    if (glyphs.empty())
        return {};
    return {glyphs.front().code, glyphs.back().code};
}

// The laid-out bytes of each code of the span, the fill where the font
// has no glyph.
std::vector<glyph_rows> table_of(const std::vector<drawn_glyph> &glyphs, const export_settings &settings,
                                 code_span span)
{
    glyph_rows filler;
    filler.fill(settings.fill);
    std::vector<glyph_rows> table(static_cast<std::size_t>(span.last - span.first + 1), filler);
    for (const drawn_glyph &glyph : glyphs)
        if (glyph.code >= span.first && glyph.code <= span.last)
            table[static_cast<std::size_t>(glyph.code - span.first)] = lay_out_glyph(glyph.rows, settings.layout);
    return table;
}

std::string byte_list(const glyph_rows &bytes, std::string_view prefix, std::string_view separator)
{
    std::string list;
    for (std::size_t i = 0; i < bytes.size(); i++)
        list += (i > 0 ? std::string(separator) : std::string()) + hex_byte(bytes[i], prefix);
    return list;
}

std::string layout_words(const byte_layout &layout)
{
    bool columns = layout.axis == byte_axis::columns;
    std::string words = columns ? "a byte a column, left column first, the top dot in bit "
                                : "a byte a row, top row first, the leftmost dot in bit ";
    words += layout.msb_first ? "7" : "0";
    return layout.inverted ? words + ", a clear bit for a dot" : words;
}

std::string write_c(const std::vector<drawn_glyph> &glyphs, const export_settings &settings)
{
    code_span span = span_of(glyphs, settings);
    std::string upper;
    for (char c : settings.name)
        upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    std::string out = "/* " + settings.name + ": 8x8 glyphs from " + commented_name(settings.source) + " by dotfont export,\n   " +
                      layout_words(settings.layout) + ". */\n";
    out += "#ifndef " + upper + "_H\n#define " + upper + "_H\n\n";
    out += "#define " + upper + "_FIRST 0x" + hex_byte(static_cast<std::uint8_t>(span.first), "") + "\n";
    out += "#define " + upper + "_LAST 0x" + hex_byte(static_cast<std::uint8_t>(span.last), "") + "\n";
    out += "#define " + upper + "_GLYPH_BYTES 8\n\n";
    out += "const unsigned char " + settings.name + "[(" + upper + "_LAST - " + upper + "_FIRST + 1) * " + upper +
           "_GLYPH_BYTES] = {\n";
    std::vector<glyph_rows> table = table_of(glyphs, settings, span);
    for (std::size_t i = 0; i < table.size(); i++)
        out += "    " + byte_list(table[i], "0x", ", ") + (i + 1 < table.size() ? "," : " ") + " /* " +
               code_comment(span.first + static_cast<int>(i)) + " */\n";
    return out + "};\n\n#endif\n";
}

std::string write_bin(const std::vector<drawn_glyph> &glyphs, const export_settings &settings)
{
    std::string out;
    for (const glyph_rows &bytes : table_of(glyphs, settings, span_of(glyphs, settings)))
        out.append(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    return out;
}

// The plainest GNU as: directives every target's assembler takes, the old
// COFF ones included, and C comments, which all of them strip.
std::string write_gas(const std::vector<drawn_glyph> &glyphs, const export_settings &settings)
{
    code_span span = span_of(glyphs, settings);
    std::string out = "/* " + settings.name + ": 8x8 glyphs from " + commented_name(settings.source) + " by dotfont export,\n   " +
                      layout_words(settings.layout) + ", codes 0x" +
                      hex_byte(static_cast<std::uint8_t>(span.first), "") + " to 0x" +
                      hex_byte(static_cast<std::uint8_t>(span.last), "") + ". */\n";
    out += "\t.section " + settings.section + "\n\t.global " + settings.name + "\n" + settings.name + ":\n";
    std::vector<glyph_rows> table = table_of(glyphs, settings, span);
    for (std::size_t i = 0; i < table.size(); i++)
        out += "\t.byte " + byte_list(table[i], "0x", ",") + "\t/* " +
               code_comment(span.first + static_cast<int>(i)) + " */\n";
    return out;
}

// The rows with the leftmost dot in the most significant bit, as BDF,
// PSF and .hex store them.
glyph_rows msb_rows(const drawn_glyph &glyph)
{
    return lay_out_glyph(glyph.rows, {byte_axis::rows, true, false});
}

// An 8x8 cell with its baseline above the bottom row, as 8x8 fonts put it.
constexpr int cell_ascent = 7, cell_descent = 1;

std::string write_bdf(const std::vector<drawn_glyph> &glyphs, const export_settings &settings)
{
    std::string out = "STARTFONT 2.1\n";
    out += "FONT -dotfont-" + settings.name + "-Medium-R-Normal--8-80-75-75-C-80-JISX0201.1976-0\n";
    out += "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 -1\n";
    out += "STARTPROPERTIES 15\n";
    out += "FOUNDRY \"dotfont\"\nFAMILY_NAME \"" + settings.name + "\"\n";
    out += "WEIGHT_NAME \"Medium\"\nSLANT \"R\"\nSETWIDTH_NAME \"Normal\"\n";
    out += "PIXEL_SIZE 8\nPOINT_SIZE 80\nRESOLUTION_X 75\nRESOLUTION_Y 75\nSPACING \"C\"\nAVERAGE_WIDTH 80\n";
    out += "CHARSET_REGISTRY \"JISX0201.1976\"\nCHARSET_ENCODING \"0\"\n";
    out += "FONT_ASCENT " + std::to_string(cell_ascent) + "\nFONT_DESCENT " + std::to_string(cell_descent) + "\n";
    out += "ENDPROPERTIES\nCHARS " + std::to_string(glyphs.size()) + "\n";
    for (const drawn_glyph &glyph : glyphs) {
        out += "STARTCHAR C" + hex_byte(static_cast<std::uint8_t>(glyph.code), "") + "\n";
        out += "ENCODING " + std::to_string(glyph.code) + "\n";
        out += "SWIDTH 960 0\nDWIDTH 8 0\nBBX 8 8 0 -" + std::to_string(cell_descent) + "\nBITMAP\n";
        for (std::uint8_t row : msb_rows(glyph))
            out += hex_byte(row, "") + "\n";
        out += "ENDCHAR\n";
    }
    return out + "ENDFONT\n";
}

void put_le32(std::string &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>(value >> shift & 0xFF);
}

// PSF2: 256 glyphs, each at its byte code as a console font's are, and a
// Unicode table naming the character of each code the font has.
std::string write_psf(const std::vector<drawn_glyph> &glyphs)
{
    constexpr std::uint32_t magic = 0x864AB572, header_size = 32, has_unicode_table = 1, count = 256;
    std::string out;
    for (std::uint32_t field : {magic, 0u, header_size, has_unicode_table, count, 8u, 8u, 8u})
        put_le32(out, field);
    std::array<std::uint8_t, count * 8> bitmaps{};
    for (const drawn_glyph &glyph : glyphs) {
        glyph_rows rows = msb_rows(glyph);
        for (std::size_t r = 0; r < 8; r++)
            bitmaps[static_cast<std::size_t>(glyph.code) * 8 + r] = rows[r];
    }
    out.append(reinterpret_cast<const char *>(bitmaps.data()), bitmaps.size());
    std::array<bool, count> present{};
    for (const drawn_glyph &glyph : glyphs)
        present[static_cast<std::size_t>(glyph.code)] = true;
    for (int code = 0; code < static_cast<int>(count); code++) {
        if (present[static_cast<std::size_t>(code)])
            out += character_of(code);
        out += '\xFF';
    }
    return out;
}

std::string write_hex(const std::vector<drawn_glyph> &glyphs, std::vector<int> &unmapped)
{
    std::string out;
    for (const drawn_glyph &glyph : glyphs) {
        std::uint32_t point = ank_code_point(glyph.code, kana_form::half_width);
        if (point == 0) {
            unmapped.push_back(glyph.code);
            continue;
        }
        out += hex_digits(point, 4) + ":" + byte_list(msb_rows(glyph), "", "") + "\n";
    }
    return out;
}

} // namespace

std::optional<export_format> export_format_named(std::string_view name)
{
    for (std::size_t i = 0; i < format_names.size(); i++)
        if (format_names[i] == name)
            return static_cast<export_format>(i);
    return std::nullopt;
}

bool takes_byte_layout(export_format format)
{
    return format == export_format::c || format == export_format::bin || format == export_format::gas;
}

bool is_binary(export_format format)
{
    return format == export_format::bin || format == export_format::psf;
}

std::string export_font(const std::vector<drawn_glyph> &glyphs, const export_settings &settings,
                        std::vector<int> &unmapped)
{
    switch (settings.format) {
    case export_format::c:
        return write_c(glyphs, settings);
    case export_format::bin:
        return write_bin(glyphs, settings);
    case export_format::gas:
        return write_gas(glyphs, settings);
    case export_format::bdf:
        return write_bdf(glyphs, settings);
    case export_format::psf:
        return write_psf(glyphs);
    case export_format::hex:
        break;
    }
    return write_hex(glyphs, unmapped);
}
