// SPDX-License-Identifier: MIT
// dotfont's buffered output written to a file: every piece arrives whole and
// in order, whatever its size and wherever the buffer fills; and the form of
// a diagnostic in it.
#include "check/diagnostics.h"
#include "test_support.h"
#include "output/text_output.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Pieces of every size from none to past the buffer's, each of bytes of its
// own, so that a byte copied from the wrong place or lost shows.
std::vector<std::string> pieces_of_every_size()
{
    std::vector<std::string> pieces;
    for (std::size_t size = 0; size <= 70; size++) {
        std::string piece;
        for (std::size_t i = 0; i < size; i++)
            piece += static_cast<char>('!' + (size * 7 + i) % 90);
        pieces.push_back(piece);
    }
    pieces.emplace_back().assign(100 * 1024, 'x');
    return pieces;
}

// A file in the directory, open for writing.
int created(const scratch_dir &dir, const std::string &name)
{
    return ::open(dir.in_work(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

// What `print` writes through a text_output open on a file, whole, with
// the file's name shown as "f.txt".
template <typename Print>
std::string printed_to_file(Print print)
{
    scratch_dir dir;
    int fd = created(dir, "out.txt");
    EXPECT_GE(fd, 0);
    if (fd < 0)
        return {};
    text_output out;
    text_open(out, fd);
    print(out, text_shown_name(out, "f.txt"));
    EXPECT_TRUE(text_close(out));
    ::close(fd);
    return read_file(dir.in_work("out.txt"));
}

TEST(TextOutput, PiecesArriveWholeAndInOrder)
{
    scratch_dir dir;
    std::string path = dir.in_work("out.txt");
    int fd = created(dir, "out.txt");
    ASSERT_GE(fd, 0);
    text_output out;
    text_open(out, fd);
    std::vector<std::string> pieces = pieces_of_every_size();
    std::size_t small = pieces.size() - 1; // all but the one larger than the buffer
    std::string expected;
    for (std::size_t i = 0; i < 4000; i++) { // fills the buffer several times, each time at another place
        const std::string &a = pieces[i % small], &b = pieces[(i * 5 + i / small) % small];
        text_put_all(out, {a, ":", b});
        expected += a + ":" + b;
    }
    for (std::size_t i = 0; i < pieces.size(); i++) {
        const std::string &a = pieces[i], &b = pieces[(i * 7) % pieces.size()];
        text_put_all(out, {a, b});
        text_write(out, b + a);
        expected += a + b + b + a;
    }
    EXPECT_TRUE(text_close(out));
    ::close(fd);
    EXPECT_EQ(read_file(path), expected);
}

// The caret line keeps the quoted line's tabs before the column, so that the
// caret lines up under any tab stops, and is spaces past the line's end;
// the column counts a tab to the next multiple of 8, as editors do.
TEST(TextOutput, DiagnosticsInTheFormOfCompilers)
{
    std::string written = printed_to_file([](text_output &out, const shown_name &file) {
        print_diagnostic(out, file, diagnostic_at(diagnostic_kind::not_a_dot, 12, 5, "a cell", "\t\tab\tcd"), false);
        print_diagnostic(out, file, diagnostic_at(diagnostic_kind::short_row, 7, 9, "short", "\tab\t"), true);
        print_diagnostic(out, file, diagnostic_at(diagnostic_kind::utf8, 1234567, 1, "utf-8", ""), true);
    });
    EXPECT_EQ(written, "f.txt:12:19: warning: a cell [-Wnot-a-dot]\n"
                       " 12 | \t\tab\tcd\n"
                       "    | \t\t  ^\n"
                       "f.txt:7:21: error: short [-Wshort-row]\n"
                       " 7 | \tab\t\n"
                       "   | \t  \t    ^\n"
                       "f.txt:1234567:1: error: utf-8 [-Wutf8]\n"
                       " 1234567 | \n"
                       "         | ^\n");
}

// A caret as far along as any column, on the line and past its end, on
// either side of the run of spaces that the usual caret is put from at once;
// an escaped byte before it takes the columns of its escape.
TEST(TextOutput, CaretsUnderEveryColumn)
{
    const std::string line(40, 'x'), escaped = "\x1b" + std::string(39, 'x');
    const std::size_t columns[] = {1, 2, 31, 32, 33, 34, 35, 41, 42, 70};
    std::string written = printed_to_file([&](text_output &out, const shown_name &file) {
        for (const std::string &quoted : {line, escaped})
            for (std::size_t column : columns)
                print_diagnostic(out, file, diagnostic_at(diagnostic_kind::lone_cr, 3, column, "m", quoted), false);
    });
    std::string expected;
    for (const std::string &quoted : {line, escaped})
        for (std::size_t column : columns) {
            bool escape_before = quoted == escaped && column > 1;
            std::string shown = quoted == escaped ? "<1b>" + quoted.substr(1) : quoted;
            expected += "f.txt:3:" + std::to_string(column) + ": warning: m [-Wlone-cr]\n 3 | " + shown + "\n   | " +
                        std::string(column - 1 + (escape_before ? 3 : 0), ' ') + "^\n";
        }
    EXPECT_EQ(written, expected);
}

} // namespace
