// SPDX-License-Identifier: MIT
// The editor's answer to a toggled dot: the time from the edit request to
// the answer (the font re-read, check run on it, what changed as JSON), as
// handle_request gives it to the page, on the sample font and on a
// generated font of 10,000 glyphs; the median, the 99th percentile, the
// answer's size and the process's peak memory.
//   edit_bench SAMPLE_FONT [TOGGLES]
#include "edit/edit_server.h"
#include "font_generator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr std::string_view token = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// A generated font cut after `glyphs` glyphs, each ten lines with the blank
// one after it.
std::string generated_font(std::size_t glyphs)
{
    std::string font;
    generate_font(font, glyphs * 240);
    std::size_t at = 0;
    for (std::size_t line = 0; line < glyphs * 10 - 1 && at != std::string::npos; line++)
        at = font.find('\n', at) + 1;
    font.resize(at);
    return font + "\x1A";
}

edit_request toggle(std::size_t glyph, int bit)
{
    std::string rows = "[" + std::to_string(1 << bit) + ", 0, 0, 0, 0, 0, 0, 0]";
    return {"POST", "/api/edit", {}, {{"Host", "127.0.0.1:8000"}, {"X-Dotfont-Token", std::string(token)}},
            "{\"op\": \"set-rows\", \"glyph\": " + std::to_string(glyph) + ", \"rows\": " + rows + "}"};
}

double percentile(std::vector<double> sorted, double p)
{
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
}

long peak_kib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void measure(const char *name, std::string font, int toggles)
{
    edit_server server;
    server.token = token;
    server.port = 8000;
    start_session(server.session, "/nonexistent/font.txt", std::move(font), false);
    std::size_t glyphs = server.session.document.glyphs.size();
    std::vector<double> milliseconds;
    std::size_t answer_size = 0;
    for (int i = 0; i < toggles; i++) {
        edit_request request = toggle(static_cast<std::size_t>(i) * 7919 % glyphs, i % 8);
        auto start = std::chrono::steady_clock::now();
        edit_response response = handle_request(server, request);
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        answer_size = response.body.size();
        if (response.status != 200) {
            std::fprintf(stderr, "edit refused: %s\n", response.body.c_str());
            return;
        }
    }
    std::printf("%-22s %6zu glyphs, %7zu bytes: toggle to state median %7.2f ms, p99 %7.2f ms, answer %7zu bytes, "
                "peak %6ld KiB\n",
                name, glyphs, server.session.document.bytes.size(), percentile(milliseconds, 0.5),
                percentile(milliseconds, 0.99), answer_size, peak_kib());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: edit_bench SAMPLE_FONT [TOGGLES]\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::string sample{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    int toggles = argc > 2 ? std::stoi(argv[2]) : 201;
    measure("sample font", sample, toggles);
    measure("10,000 glyphs", generated_font(10000), toggles);
    return 0;
}
