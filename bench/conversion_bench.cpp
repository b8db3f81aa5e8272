// SPDX-License-Identifier: MIT
// The reading loop and the glyph writer on memory, without the disk.
#include "dos_input.h"
#include "dos_output.h"
#include "font_generator.h"
#include "font_reader.h"
#include "glyph_writer.h"
#include "row_packing.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string &sample_font()
{
    static const std::string font = [] {
        std::string f;
        generate_font(f, 4 * 1000 * 1000);
        return f;
    }();
    return font;
}

// The whole conversion, ANK8H.FNT kept in memory; the echo too, unless the
// console discards as on /dev/null, where no echo is built.
void convert_repeatedly(benchmark::State &state, bool console_discards)
{
    const std::string &font = sample_font();
    std::string output, echo;
    dos_input fp_i;
    dos_output fp_o, console;
    for (auto _ : state) {
        output.clear();
        echo.clear();
        dos_open(fp_i, memory_source(font));
        dos_open(fp_o, memory_sink(output));
        dos_open(console, memory_sink(echo));
        console.discards = console_discards;
        read_font(fp_i, fp_o, console);
        dos_flush(fp_o);
        dos_flush(console);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * font.size()));
}

void BM_ConvertFont(benchmark::State &state)
{
    convert_repeatedly(state, false);
}
BENCHMARK(BM_ConvertFont)->Unit(benchmark::kMillisecond);

void BM_ConvertFontWithoutEcho(benchmark::State &state)
{
    convert_repeatedly(state, true);
}
BENCHMARK(BM_ConvertFontWithoutEcho)->Unit(benchmark::kMillisecond);

// Reading alone: CR removal, line splitting.
void BM_ReadLines(benchmark::State &state)
{
    const std::string &font = sample_font();
    dos_input fp_i;
    dos_line line;
    for (auto _ : state) {
        dos_open(fp_i, memory_source(font));
        while (dos_read_line(fp_i, line) == read_result::line)
            benchmark::DoNotOptimize(line.text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * font.size()));
}
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);

// Writing alone: one glyph's block over and over.
void BM_WriteGlyphs(benchmark::State &state)
{
    // Each line followed by readable bytes, as a line slot gives it.
    const std::string padding(dos_short_line, ' ');
    const std::string header = ":41" + padding;
    const std::string row = "\x81\x40\x81\x97\x81\x97\x81\x97\x81\x40\x81\x40\x81\x97\x81\x40; 0" + padding;
    glyph_lines glyph;
    glyph[0] = {{header.data(), header.size() - padding.size()}, true};
    for (std::size_t i = 1; i < glyph.size(); i++)
        glyph[i] = {{row.data(), row.size() - padding.size()}, true};
    std::string output;
    dos_output fp_o;
    dos_open(fp_o, memory_sink(output));
    std::size_t written = 0;
    for (auto _ : state) {
        output.clear();
        for (int i = 0; i < 1000; i++)
            write_glyph(glyph, fp_o);
        dos_flush(fp_o);
        written += output.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(written));
}
BENCHMARK(BM_WriteGlyphs)->Unit(benchmark::kMicrosecond);

// Row packing, the plain loop against one step for all cells, over
// rows of random dots followed by readable bytes.
template <std::uint8_t (*encode)(std::string_view)>
void BM_PackRows(benchmark::State &state)
{
    std::vector<std::string> rows;
    std::uint32_t dots = 12345;
    for (int i = 0; i < 1024; i++) {
        std::string row;
        for (int cell = 0; cell < 8; cell++, dots = dots * 1664525u + 1013904223u)
            row += dots >> 31 ? "\x81\x97" : "\x81\x40";
        rows.push_back(row + "; 0" + std::string(dos_short_line, ' '));
    }
    for (auto _ : state)
        for (const std::string &row : rows)
            benchmark::DoNotOptimize(encode({row.data(), 19}));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
}
BENCHMARK(BM_PackRows<encode_row>)->Name("BM_PackRows/plain_loop");
BENCHMARK(BM_PackRows<encode_row_simd>)->Name("BM_PackRows/one_step");

} // namespace

BENCHMARK_MAIN();
