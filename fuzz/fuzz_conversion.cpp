// SPDX-License-Identifier: MIT
// Fuzz target: arbitrary bytes through the reading loop and the glyph
// writer, on memory. Beyond surviving, the result must have the shape of
// the assembler source, agree with the rows it quotes, echo every line, and
// match the converter's rules as the reference spells them out.
#include "dos_input.h"
#include "dos_output.h"
#include "font_reader.h"
#include "glyph_writer.h"
#include "reference_converter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A buffer of a few bytes makes almost every line cross a refill, and long
// lines come in pieces.
#ifdef DOTASM_FUZZ_INPUT_BUFFER
constexpr std::size_t fuzz_input_buffer_size = DOTASM_FUZZ_INPUT_BUFFER;
#else
constexpr std::size_t fuzz_input_buffer_size = dos_input_buffer_size;
#endif

void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

// The lines of the output before its end marker, each without its CR LF.
std::vector<std::string_view> output_lines(std::string_view output)
{
    require(!output.empty() && output.back() == '\x1A', "the output ends with Ctrl-Z");
    output.remove_suffix(1);
    require(output.find('\x1A') == std::string_view::npos, "Ctrl-Z stands only at the end");
    std::vector<std::string_view> lines;
    while (!output.empty()) {
        std::size_t crlf = output.find("\r\n");
        require(crlf != std::string_view::npos, "every line ends with CR LF");
        std::string_view line = output.substr(0, crlf);
        require(line.find_first_of("\r\n") == std::string_view::npos, "no CR or LF but in CR LF");
        lines.push_back(line);
        output.remove_prefix(crlf + 2);
    }
    return lines;
}

bool is_upper_hex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// "\t.DATA.B\t" and eight "H'0XX" joined by ","; returns the values.
std::vector<unsigned> data_bytes(std::string_view line)
{
    constexpr std::string_view directive = "\t.DATA.B\t";
    require(line.starts_with(directive), "the data line starts with .DATA.B");
    line.remove_prefix(directive.size());
    std::vector<unsigned> values;
    for (int i = 0; i < 8; i++) {
        require(line.size() >= 5 && line.substr(0, 3) == "H'0" && is_upper_hex(line[3]) && is_upper_hex(line[4]),
                "each byte is H'0XX");
        values.push_back(static_cast<unsigned>(std::strtoul(std::string(line.substr(3, 2)).c_str(), nullptr, 16)));
        line.remove_prefix(5);
        if (i < 7) {
            require(line.starts_with(","), "the bytes are joined by commas");
            line.remove_prefix(1);
        }
    }
    require(line.starts_with("\t; "), "the header follows the bytes as a comment");
    return values;
}

void check_blocks(std::string_view output)
{
    std::vector<std::string_view> lines = output_lines(output);
    require(lines.size() % 10 == 0, "the output is whole ten-line blocks");
    for (std::size_t b = 0; b < lines.size(); b += 10) {
        require(lines[b].empty(), "a block starts with an empty line");
        std::vector<unsigned> values = data_bytes(lines[b + 9]);
        for (std::size_t row = 0; row < 8; row++) {
            std::string_view comment = lines[b + 1 + row];
            require(comment.starts_with("\t\t; "), "a row is quoted after two tabs");
            require(reference_row_byte(comment.substr(4)) == values[row], "each byte is that of the row it quotes");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static dos_input fp_i;
    static dos_output fp_o, console;
    std::string_view source(reinterpret_cast<const char *>(data), size);
    std::string output, echo;
    dos_open(fp_i, memory_source(source), fuzz_input_buffer_size);
    dos_open(fp_o, memory_sink(output));
    dos_open(console, memory_sink(echo));
    require(read_font(fp_i, fp_o, console) == font_result::end_of_input, "memory is read to its end");
    write_end_marker(fp_o);
    require(dos_flush(fp_o) && dos_flush(console), "memory takes every write");

    check_blocks(output);
    reference_result expected = reference_convert(source);
    require(echo == expected.echo, "the echo holds every line before Ctrl-Z, cut at its NUL");
    require(output == expected.output, "the output follows the converter's rules");
    return 0;
}
