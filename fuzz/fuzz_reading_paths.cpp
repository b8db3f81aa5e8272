// SPDX-License-Identifier: MIT
// Fuzz target: the reading loop's glyph-at-a-time paths against its
// line-by-line loop. The same bytes are converted line by line with the
// program's own buffer, and with every path taken in buffers of several
// sizes, so that glyphs of the usual shape fit in some and cross a refill
// in others; ANK8H.FNT and the echo must be the same byte for byte.
#include "dos_input.h"
#include "dos_output.h"
#include "font_reader.h"
#include "glyph_shape.h"
#include "glyph_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct converted {
    std::string output, echo;
};

converted convert(std::string_view source, reading_paths paths, std::size_t buffer_size)
{
    static dos_input fp_i;
    static dos_output fp_o, console;
    converted c;
    dos_open(fp_i, memory_source(source), buffer_size);
    dos_open(fp_o, memory_sink(c.output));
    dos_open(console, memory_sink(c.echo));
    if (read_font(fp_i, fp_o, console, paths) != font_result::end_of_input) {
        std::fprintf(stderr, "memory is not read to its end\n");
        std::abort();
    }
    write_end_marker(fp_o);
    dos_flush(fp_o);
    dos_flush(console);
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view source(reinterpret_cast<const char *>(data), size);
    const converted line_by_line = convert(source, reading_paths::line_by_line, dos_input_buffer_size);
    for (std::size_t buffer_size : {std::size_t{3}, shaped_glyph_size, shaped_glyph_size + 1, std::size_t{256},
                                    std::size_t{1000}, dos_input_buffer_size}) {
        const converted all_paths = convert(source, reading_paths::all, buffer_size);
        if (all_paths.output != line_by_line.output || all_paths.echo != line_by_line.echo) {
            std::fprintf(stderr, "the paths differ with a buffer of %zu bytes: %s\n", buffer_size,
                         all_paths.output != line_by_line.output ? "ANK8H.FNT" : "the echo");
            std::abort();
        }
    }
    return 0;
}
