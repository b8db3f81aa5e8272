// SPDX-License-Identifier: MIT
// Writing DOS text: CR LF at every fill level of the buffer, and sinks that
// take a few bytes at a time, fail, or are a terminal.
#include "dos_output.h"

#if !defined(_WIN32)
#include "descriptor_doubles.h"
#endif

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr dos_format quoted = "\t\t; %s";
constexpr dos_format two_lines = "<\n%s>\n";

// A line's text followed by readable bytes, as the input and the line slots
// give it to the fixed-size copies.
struct padded_text {
    std::string storage;
    std::string_view text;
    explicit padded_text(std::string_view bytes) : storage(bytes), text()
    {
        storage.resize(bytes.size() + dos_short_line, '#');
        text = {storage.data(), bytes.size()};
    }
};

TEST(DosOutput, EveryLfBecomesCrLfAcrossBufferFlushes)
{
    std::string sink;
    dos_output out;
    dos_open(out, memory_sink(sink));
    const std::string first(dos_output_buffer_size - 1, 'a');
    dos_write(out, first + "\n\x1A\n");
    EXPECT_TRUE(dos_close(out));
    EXPECT_EQ(sink, first + "\r\n\x1A\r\n");
}

// The inline paths copy straight into the buffer: every fill level near its
// end, with lines of the lengths that take each copy, must come out whole
// and never fill the buffer past its end (beyond it lies only the spill,
// for copies that are overwritten next).
TEST(DosOutput, InlinePathsAtEveryFillLevelNearTheEnd)
{
    for (std::size_t left = 0; left <= 64; left++) {
        for (std::size_t length : {0, 1, 15, 16, 17, 31, 32, 33, 47}) {
            std::string sink;
            dos_output out;
            dos_open(out, memory_sink(sink));
            const std::string filler(dos_output_buffer_size - left, 'f');
            dos_write(out, filler);
            const std::string text(length, 'x');
            const padded_text line(text);
            const std::string what = std::to_string(left) + " bytes left, a line of " + std::to_string(length);
            dos_print_line(out, quoted, {line.text, true});
            ASSERT_LE(out.used, dos_output_buffer_size) << what;
            dos_write(out, "\n");
            dos_print_line(out, two_lines, {line.text, false});
            dos_print_line(out, quoted, {line.text, false});
            ASSERT_LE(out.used, dos_output_buffer_size) << what;
            ASSERT_TRUE(dos_close(out));
            EXPECT_EQ(sink, filler + "\t\t; " + text + "\r\n\r\n<\r\n" + text + ">\r\n\t\t; " + text) << what;
        }
    }
}

// The longest text that dos_write translates inline, all LFs, so that it
// doubles: at every fill level where it just fits or just does not.
TEST(DosOutput, ShortTextThatDoublesAtEveryFillLevelNearTheEnd)
{
    const std::string lfs(dos_detail::short_text, '\n');
    for (std::size_t left = 0; left <= 2 * lfs.size() + 2; left++) {
        std::string sink;
        dos_output out;
        dos_open(out, memory_sink(sink));
        const std::string filler(dos_output_buffer_size - left, 'f');
        dos_write(out, filler);
        dos_write(out, lfs);
        ASSERT_LE(out.used, dos_output_buffer_size) << left << " bytes left";
        ASSERT_TRUE(dos_close(out));
        std::string expected = filler;
        for (std::size_t i = 0; i < lfs.size(); i++)
            expected += "\r\n";
        EXPECT_EQ(sink, expected) << left << " bytes left";
    }
}

// Several lines printed with one room check come out as printed one by
// one, at every fill level near the buffer's end and on a terminal.
TEST(DosOutput, LinesPrintedTogetherEqualLinesPrintedOneByOne)
{
    constexpr dos_format echo = "\033[34m%s\033[m";
    std::vector<padded_text> texts;
    texts.reserve(9);
    std::vector<dos_line> lines;
    for (std::size_t length : {0, 3, 17, 31, 32, 33, 40, 2, 0})
        texts.emplace_back(std::string(length, static_cast<char>('a' + texts.size())));
    for (const padded_text &t : texts)
        lines.push_back({t.text, t.text.size() % 2 == 0});
    for (bool terminal : {false, true}) {
        for (std::size_t left = 0; left <= 300; left += 7) {
            std::string one_by_one, together;
            dos_output a, b;
            dos_open(a, memory_sink(one_by_one), terminal);
            dos_open(b, memory_sink(together), terminal);
            const std::string filler(dos_output_buffer_size - left, 'f');
            dos_write(a, filler);
            dos_write(b, filler);
            for (dos_line line : lines)
                dos_print_line(a, echo, line);
            dos_print_lines(b, echo, lines);
            ASSERT_TRUE(dos_close(a) && dos_close(b));
            EXPECT_EQ(together, one_by_one) << left << (terminal ? " on a terminal" : "");
        }
    }
}

// An output that discards builds nothing, whichever way it is printed to.
TEST(DosOutput, DiscardingOutputTakesNothing)
{
    std::string sink;
    dos_output out;
    dos_open(out, memory_sink(sink));
    out.discards = true;
    const padded_text row("row");
    dos_print_line(out, quoted, {row.text, true});
    dos_print_lines(out, quoted, std::vector<dos_line>{{row.text, true}});
    dos_print(out, two_lines, "name");
    dos_print_name(out, two_lines, "name");
    dos_print_begin(out, quoted, "lo");
    dos_print_more(out, "ng");
    dos_print_end(out, quoted, true);
    EXPECT_EQ(out.used, 0u);
    EXPECT_TRUE(dos_close(out));
    EXPECT_EQ(sink, "");
}

TEST(DosOutput, TerminalGetsEveryPrintAtOnce)
{
    std::string sink;
    dos_output out;
    dos_open(out, memory_sink(sink), true);
    const padded_text row("row");
    dos_print_line(out, quoted, {row.text, true});
    EXPECT_EQ(sink, "\t\t; row\r\n");
    dos_print(out, two_lines, "name");
    EXPECT_EQ(sink, "\t\t; row\r\n<\r\nname>\r\n");
    dos_print_begin(out, quoted, "lo");
    dos_print_more(out, "ng");
    dos_print_end(out, quoted, true);
    EXPECT_EQ(sink, "\t\t; row\r\n<\r\nname>\r\n\t\t; long\r\n");
    sink.clear();
    const padded_text other("other");
    dos_print_lines(out, quoted, std::vector<dos_line>{{row.text, true}, {other.text, false}});
    EXPECT_EQ(sink, "\t\t; row\r\n\t\t; other");
}

#if !defined(_WIN32) // the misbehaving descriptors are POSIX pipes and files

TEST(DosOutput, ShortWritesLoseNothing)
{
    draining_sink sink;
    dos_output out;
    dos_open(out, descriptor_sink(sink.fd));
    const std::string text(2 * dos_output_buffer_size + 5, 'a');
    dos_print_line(out, quoted, {text, true});
    EXPECT_TRUE(dos_close(out));
    EXPECT_EQ(sink.received(), "\t\t; " + text + "\r\n");
}

TEST(DosOutput, FailedWriteIsReportedAndLaterWritesAreDropped)
{
    size_limited_file file(10);
    dos_output out;
    dos_open(out, descriptor_sink(file.fd));
    dos_write(out, "0123456789abcdef");
    EXPECT_FALSE(dos_flush(out));
    dos_write(out, "more");
    EXPECT_FALSE(dos_close(out));
    EXPECT_EQ(file.written(), "0123456789");
}

#endif

} // namespace
