// SPDX-License-Identifier: MIT
// The run sequence seen from outside: the built binary in a fresh directory,
// its whole console output and its whole ANK8H.FNT compared byte for byte.
#include "test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string help_screen = sjis(help_screen_utf8);

const std::string fnt = "ANK8H.FNT";
const std::string old_output = "old contents\r\n";
const std::string sample_path = DOTASM_SOURCE_DIR "/examples/ascii_kana8x8.txt";

TEST(RunSequence, WorkedExampleConvertsToOneBlockAndEndMarker)
{
    scratch_dir dir;
    write_file(dir.in_work("zero.txt"), zero_source);
    run_result run = run_dotasm(dir, {.args = {"zero.txt"}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(dir.in_work(fnt)), zero_block + "\x1A");
    EXPECT_EQ(run.console, dos(std::string(banner) + echo(zero_lines)));
    EXPECT_EQ(run.errors, "");
}

TEST(RunSequence, HelpScreenUnlessExactlyOneArgument)
{
    for (const std::vector<std::string> &args : {std::vector<std::string>{}, {"a.txt", "b.txt"}}) {
        scratch_dir dir;
        run_result run = run_dotasm(dir, {.args = args});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.console, dos(std::string(banner) + help_screen));
        EXPECT_EQ(run.errors, "");
        EXPECT_TRUE(list_dir(dir.work()).empty());
    }
}

TEST(RunSequence, ExistingOutputIsTruncatedEvenWithoutGlyphs)
{
    scratch_dir dir;
    write_file(dir.in_work("empty.txt"), "");
    write_file(dir.in_work(fnt), old_output);
    run_result run = run_dotasm(dir, {.args = {"empty.txt"}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(dir.in_work(fnt)), "\x1A");
    EXPECT_EQ(run.console, dos(banner));
}

// A new ANK8H.FNT gets 0666 less the umask, here not the usual 022, whose
// result a fixed 0644 would give as well.
TEST(RunSequence, OutputIsCreatedWithTheUsualMode)
{
    scratch_dir dir;
    write_file(dir.in_work("zero.txt"), zero_source);
    const mode_t previous_mask = umask(002);
    EXPECT_EQ(run_dotasm(dir, {.args = {"zero.txt"}}).status, 0);
    umask(previous_mask);
    EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(dir.in_work(fnt)).permissions()), 0664u);
}

TEST(RunSequence, ExistingOutputKeepsItsMode)
{
    namespace fs = std::filesystem;
    scratch_dir dir;
    write_file(dir.in_work("zero.txt"), zero_source);
    write_file(dir.in_work(fnt), old_output);
    fs::permissions(dir.in_work(fnt), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(run_dotasm(dir, {.args = {"zero.txt"}}).status, 0);
    EXPECT_EQ(fs::status(dir.in_work(fnt)).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_file(dir.in_work(fnt)), zero_block + "\x1A");
}

// Any write permission bit, not only the owner's, lets the file be
// written; whether this user may is the system's to say, and root may.
TEST(RunSequence, OutputWritableByGroupOrOthersIsWritten)
{
    for (mode_t mode : {0460, 0406}) {
        scratch_dir dir;
        write_file(dir.in_work("zero.txt"), zero_source);
        write_file(dir.in_work(fnt), old_output);
        ASSERT_EQ(chmod(dir.in_work(fnt).c_str(), mode), 0);
        run_result run = run_dotasm(dir, {.args = {"zero.txt"}});
        if (geteuid() == 0) {
            EXPECT_EQ(run.status, 0) << std::oct << mode;
            EXPECT_EQ(read_file(dir.in_work(fnt)), zero_block + "\x1A");
        } else { // the owner has no write permission
            EXPECT_EQ(run.status, 255) << std::oct << mode;
            EXPECT_EQ(read_file(dir.in_work(fnt)), old_output);
        }
    }
}

// A closed standard input or standard error is opened on the null device,
// so that no file opened later takes its number and gets what is meant for
// it. The font source is a FIFO, which holds the run while its descriptors
// are looked at.
TEST(RunSequence, ClosedStandardDescriptorsAreOpenedOnTheNullDevice)
{
    scratch_dir dir;
    const std::string fifo = dir.in_work("font.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    started_run run = start_dotasm(dir, {.args = {"font.txt"}, .stdin_path = "", .closed_errors = true, .time_limit = 10});
    int writer = -1; // opens once the run has the FIFO open for reading
    EXPECT_TRUE(comes_true([&] { return (writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
    EXPECT_TRUE(comes_true([&] { return std::filesystem::exists(dir.in_work(fnt)); }));
    const std::string descriptors = "/proc/" + std::to_string(run.pid) + "/fd/";
    for (const char *fd : {"0", "2"})
        EXPECT_EQ(std::filesystem::read_symlink(descriptors + fd), "/dev/null") << "descriptor " << fd;
    EXPECT_EQ(write(writer, zero_source.data(), zero_source.size()), static_cast<ssize_t>(zero_source.size()));
    close(writer);
    EXPECT_EQ(finish_dotasm(run).status, 0);
    EXPECT_EQ(read_file(dir.in_work(fnt)), zero_block + "\x1A");
}

#ifdef __linux__
// Whether the process waits for a flock lock, as /proc/locks lists it:
// "1: -> FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF".
bool waits_for_flock(int pid)
{
    std::istringstream locks(read_file("/proc/locks"));
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, arrow, kind, advisory, access, holder;
        fields >> number >> arrow >> kind >> advisory >> access >> holder;
        if (arrow == "->" && kind == "FLOCK" && holder == std::to_string(pid))
            return true;
    }
    return false;
}

// Another process's lock on ANK8H.FNT: the run waits with the file as it
// was, neither emptied nor written, and converts once the lock is given up.
TEST(RunSequence, RunWaitsForALockWithTheOutputUntouched)
{
    scratch_dir dir;
    write_file(dir.in_work("zero.txt"), zero_source);
    write_file(dir.in_work(fnt), old_output);
    int holder = open(dir.in_work(fnt).c_str(), O_RDONLY | O_CLOEXEC); // not the run's too
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    started_run run = start_dotasm(dir, {.args = {"zero.txt"}, .time_limit = 10});
    EXPECT_TRUE(comes_true([&] { return waits_for_flock(run.pid); }, 5)) << "the run took no lock";
    EXPECT_EQ(read_file(dir.in_work(fnt)), old_output) << "changed before the lock was held";
    close(holder);
    EXPECT_EQ(finish_dotasm(run).status, 0);
    EXPECT_EQ(read_file(dir.in_work(fnt)), zero_block + "\x1A");
}
#endif

TEST(RunSequence, OutputAsStandardInputIsRefused)
{
    scratch_dir dir;
    write_file(dir.in_work(fnt), zero_source);
    run_result run = run_dotasm(dir, {.args = {"/dev/stdin"}, .stdin_path = dir.in_work(fnt)});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(read_file(dir.in_work(fnt)), zero_source);
}

TEST(RunSequence, PipeIsAFontSource)
{
    scratch_dir dir;
    std::string source, blocks;
    for (int i = 0; i < 1000; i++) { // far more than a pipe holds at once
        source += zero_source;
        blocks += zero_block;
    }
    run_result run = run_dotasm(dir, {.args = {"/dev/stdin"}, .stdin_pipe = source});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(dir.in_work(fnt)), blocks + "\x1A");
    EXPECT_EQ(run.errors, "");
}

// The header of every glyph an ANK font holds, in code order: the printable
// ASCII characters, then the half-width katakana and signs.
std::vector<std::string> ank_headers()
{
    std::vector<std::string> headers;
    for (int code = 0x20; code <= 0xDF; code++) {
        if (code <= 0x7E || code >= 0xA1) {
            char header[4];
            std::snprintf(header, sizeof header, ":%02X", code);
            headers.push_back(header);
        }
    }
    return headers;
}

// The lines of DOS text, without their line ends.
std::vector<std::string> dos_lines(std::string_view text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.find("\r\n", at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The data lines of ANK8H.FNT: "\t.DATA.B\tH'01C,...,H'000\t; :30".
const std::string data_start = "\t.DATA.B\t";

std::vector<std::string> data_lines(std::string_view output)
{
    std::vector<std::string> lines;
    for (const std::string &line : dos_lines(output))
        if (line.starts_with(data_start))
            lines.push_back(line);
    return lines;
}

// The header that a data line quotes after its bytes.
std::string quoted_header(const std::string &data_line)
{
    return data_line.substr(data_line.rfind("\t; ") + 3);
}

// The glyph source that a data line came from, drawn in the usual layout:
// eight full-width cells per row, then "; " and the row number.
std::string redrawn_glyph(const std::string &data_line)
{
    std::string glyph = quoted_header(data_line) + "\r\n";
    for (int row = 0; row < 8; row++) {
        int byte = std::stoi(data_line.substr(data_start.size() + 2 + 6 * row, 3), nullptr, 16);
        std::string pattern;
        for (int column = 0; column < 8; column++)
            pattern += (byte >> column & 1) ? '#' : '.';
        glyph += cells(pattern) + "; " + std::to_string(row) + "\r\n";
    }
    return glyph;
}

// The font source and the block of a glyph whose every row is `pattern`.
struct glyph_font {
    std::string source, blocks;
};

glyph_font repeated_glyph(std::string_view pattern, std::string_view bytes, std::size_t size)
{
    std::vector<std::string> rows;
    for (int row = 0; row < 8; row++)
        rows.push_back(cells(pattern) + "; " + std::to_string(row) + "\n");
    const std::string source = dos(":41\n" + rows[0] + rows[1] + rows[2] + rows[3] + rows[4] + rows[5] + rows[6] + rows[7]);
    const std::string one_block = dos(block(rows, bytes, ":41\n"));
    glyph_font font;
    while (font.source.size() < size) {
        font.source += source;
        font.blocks += one_block;
    }
    return font;
}

// Two runs in one directory: the second waits for the first, and the file
// left is one run's whole output, never a mix. The outputs differ in length,
// so that one written over the other shows.
TEST(RunSequence, RunsStartedTogetherNeverMixTheirOutput)
{
    const glyph_font first = repeated_glyph("#.#.#.#.", "H'055,H'055,H'055,H'055,H'055,H'055,H'055,H'055", 20 << 20);
    const glyph_font second = repeated_glyph(".#.#.#.#", "H'0AA,H'0AA,H'0AA,H'0AA,H'0AA,H'0AA,H'0AA,H'0AA", 10 << 20);
    scratch_dir dir;
    write_file(dir.in_work("first.txt"), first.source);
    write_file(dir.in_work("second.txt"), second.source);
    started_run one = start_dotasm(dir, {.args = {"first.txt"}, .console = console_kind::full_device});
    started_run other = start_dotasm(dir, {.args = {"second.txt"}, .console = console_kind::full_device});
    EXPECT_EQ(finish_dotasm(one).status, 0);
    EXPECT_EQ(finish_dotasm(other).status, 0);
    const std::string output = read_file(dir.in_work(fnt));
    EXPECT_TRUE(output == first.blocks + "\x1A" || output == second.blocks + "\x1A")
        << "ANK8H.FNT is neither run's output: " << output.size() << " bytes";
}

// A console in non-blocking mode that is full for a while loses nothing.
TEST(RunSequence, NonBlockingConsoleGetsTheWholeEcho)
{
    scratch_dir dir;
    const glyph_font font = repeated_glyph("##......", "H'003,H'003,H'003,H'003,H'003,H'003,H'003,H'003", 1 << 20);
    write_file(dir.in_work("font.txt"), font.source);
    run_result run = run_dotasm(dir, {.args = {"font.txt"}, .console = console_kind::nonblocking_pipe});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.console == dos(banner) + reference_convert(font.source).echo)
        << run.console.size() << " bytes of the console arrived";
    EXPECT_EQ(read_file(dir.in_work(fnt)), font.blocks + "\x1A");
}

// Waiting for room on a full console costs no processor time: of the pause
// before the pipe is read, at least half is spent idle.
TEST(RunSequence, FullConsoleIsWaitedForIdle)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), repeated_glyph("##......", "", 1 << 20).source);
    run_result run = run_dotasm(dir, {.args = {"font.txt"}, .console = console_kind::nonblocking_pipe});
    EXPECT_EQ(run.status, 0);
    EXPECT_LT(run.cpu_seconds, run.wall_seconds - 0.1) << run.cpu_seconds << " s of processor time";
}

// With the console on the null device no echo is built; ANK8H.FNT is the
// same, and the space reserved for it is given back to its exact length.
TEST(RunSequence, ConsoleOnTheNullDeviceChangesNoByteOfTheOutput)
{
    scratch_dir captured, discarded;
    std::string font;
    for (int i = 0; i < 20000; i++) // what is reserved beyond the output is then far more than a block
        font += zero_source + "\r\n";
    for (const scratch_dir *dir : {&captured, &discarded})
        write_file(dir->in_work("font.txt"), font);
    EXPECT_EQ(run_dotasm(captured, {.args = {"font.txt"}}).status, 0);
    const std::string command =
        "cd " + shell_quoted(discarded.work()) + " && " + shell_quoted(DOTASM_BINARY) + " font.txt > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string output = read_file(captured.in_work(fnt));
    EXPECT_EQ(read_file(discarded.in_work(fnt)), output);
    struct stat st;
    ASSERT_EQ(stat(discarded.in_work(fnt).c_str(), &st), 0);
    EXPECT_EQ(static_cast<std::size_t>(st.st_size), output.size());
    EXPECT_LT(static_cast<std::size_t>(st.st_blocks) * 512, output.size() + 64 * 1024);
}

TEST(SampleFont, ConvertsOneGlyphPerAnkCodeInOrder)
{
    const std::string source = read_file(sample_path);
    reference_result expected = reference_convert(source);
    scratch_dir dir;
    run_result run = run_dotasm(dir, {.args = {sample_path}});
    EXPECT_EQ(run.status, 0);
    std::string output = read_file(dir.in_work(fnt));
    EXPECT_TRUE(output == expected.output) << "ANK8H.FNT differs";
    EXPECT_TRUE(run.console == dos(banner) + expected.echo) << "console differs";
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(list_dir(dir.work()), std::vector<std::string>{fnt});
    std::vector<std::string> headers;
    for (const std::string &line : data_lines(output))
        headers.push_back(quoted_header(line));
    EXPECT_EQ(headers, ank_headers());
    EXPECT_NE(output.find(zero_block), std::string::npos) << "the digit zero is the help screen's";
}

// The converter forgives short rows, stray text and odd line ends; the
// sample has none: redrawn from its own conversion it is the same file,
// glyphs separated by a blank line and one Ctrl-Z at the end.
TEST(SampleFont, IsDrawnInTheUsualLayout)
{
    const std::string source = read_file(sample_path);
    std::string redrawn;
    for (const std::string &line : data_lines(reference_convert(source).output)) {
        if (!redrawn.empty())
            redrawn += "\r\n";
        redrawn += redrawn_glyph(line);
    }
    EXPECT_TRUE(source == redrawn + "\x1A") << "the sample strays from the usual layout";
}

} // namespace
