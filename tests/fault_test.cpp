// SPDX-License-Identifier: MIT
// Faults around the conversion: files that cannot be opened, read or
// written, a console that goes away, and inputs of any size and content.
// Whatever happens, the font source is never changed and no file but
// ANK8H.FNT appears.
#include "reference_converter.h"
#include "test_support.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string fnt = "ANK8H.FNT";
const std::string old_output = "old contents\r\n";

// What stands in the work directory before the run, besides font.txt.
enum class before_run {
    old_output,            // ANK8H.FNT with old contents
    output_to_full_device, // ANK8H.FNT a symbolic link to /dev/full
    output_is_directory,   // ANK8H.FNT a directory
    input_directory,       // old ANK8H.FNT, and a directory "subdir"
    output_holds_font,     // ANK8H.FNT holds the font source, with a hard and a symbolic link to it
    output_links_to_font,  // ANK8H.FNT a symbolic link to the font source
    read_only_output,      // ANK8H.FNT with old contents and no write permission for anyone
    console_link,          // ANK8H.FNT with old contents, and "console.txt" a symbolic link to it
};

// What ANK8H.FNT holds after the run.
enum class after_run {
    old_output,
    converted,
    empty,
    not_a_file,
    font_source,
    console_text,           // the console itself: the banner and the message
    old_output_and_console, // the old contents, then the console
};

struct fault_case {
    const char *name;
    before_run prepare;
    std::string argument;
    console_kind console;
    int status;
    after_run output;
    bool echoes;          // the font source is echoed before the message
    std::string message;  // the red line that ends the console; empty when it has none
};

void prepare(const scratch_dir &dir, before_run kind)
{
    write_file(dir.in_work("font.txt"), zero_source);
    switch (kind) {
    case before_run::old_output:
        write_file(dir.in_work(fnt), old_output);
        break;
    case before_run::output_to_full_device:
        std::filesystem::create_symlink("/dev/full", dir.in_work(fnt));
        break;
    case before_run::output_is_directory:
        std::filesystem::create_directory(dir.in_work(fnt));
        break;
    case before_run::input_directory:
        write_file(dir.in_work(fnt), old_output);
        std::filesystem::create_directory(dir.in_work("subdir"));
        break;
    case before_run::output_holds_font:
        write_file(dir.in_work(fnt), zero_source);
        std::filesystem::create_hard_link(dir.in_work(fnt), dir.in_work("hard.txt"));
        std::filesystem::create_symlink(fnt, dir.in_work("soft.txt"));
        break;
    case before_run::output_links_to_font:
        std::filesystem::create_symlink("font.txt", dir.in_work(fnt));
        break;
    case before_run::read_only_output:
        write_file(dir.in_work(fnt), old_output);
        std::filesystem::permissions(dir.in_work(fnt), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
        break;
    case before_run::console_link:
        write_file(dir.in_work(fnt), old_output);
        std::filesystem::create_symlink(fnt, dir.in_work("console.txt"));
        break;
    }
}

std::vector<std::string> files_after(before_run kind)
{
    switch (kind) {
    case before_run::input_directory:
        return {fnt, "font.txt", "subdir"};
    case before_run::output_holds_font:
        return {fnt, "font.txt", "hard.txt", "soft.txt"};
    case before_run::console_link:
        return {fnt, "console.txt", "font.txt"};
    default:
        return {fnt, "font.txt"};
    }
}

std::string expected_output(after_run kind, const std::string &message_text)
{
    const std::string console = dos(std::string(banner) + message(message_text));
    switch (kind) {
    case after_run::console_text:
        return console;
    case after_run::old_output_and_console:
        return old_output + console;
    case after_run::old_output:
        return old_output;
    case after_run::converted:
        return zero_block + "\x1A";
    case after_run::font_source:
        return zero_source;
    default:
        return "";
    }
}

void PrintTo(const fault_case &c, std::ostream *os)
{
    *os << c.name;
}

const std::string long_name = std::string(300, 'n') + ".txt";

const fault_case cases[] = {
    {"OutputLinkedToFullDevice", before_run::output_to_full_device, "font.txt", console_kind::captured, 255,
     after_run::not_a_file, true, "file write error ANK8H.FNT"},
    {"OutputIsDirectory", before_run::output_is_directory, "font.txt", console_kind::captured, 255,
     after_run::not_a_file, false, "file not open ANK8H.FNT"},
    {"InputMissing", before_run::old_output, "missing.txt", console_kind::captured, 255, after_run::old_output,
     false, "file not found missing.txt"},
    {"InputIsDirectory", before_run::input_directory, "subdir", console_kind::captured, 255,
     after_run::old_output, false, "file not found subdir"},
    {"OptionLikeArgumentIsAFileName", before_run::old_output, "-?", console_kind::captured, 255,
     after_run::old_output, false, "file not found -?"},
    {"EmptyArgument", before_run::old_output, "", console_kind::captured, 255, after_run::old_output, false,
     "file not found "},
    {"LongArgumentIsKeptWhole", before_run::old_output, long_name, console_kind::captured, 255,
     after_run::old_output, false, "file not found " + long_name},
    {"InputIsOutputByName", before_run::output_holds_font, "ANK8H.FNT", console_kind::captured, 255,
     after_run::font_source, false, "input and output are both ANK8H.FNT"},
    {"InputIsOutputByPath", before_run::output_holds_font, "./ANK8H.FNT", console_kind::captured, 255,
     after_run::font_source, false, "input and output are both ANK8H.FNT"},
    {"InputIsOutputByHardLink", before_run::output_holds_font, "hard.txt", console_kind::captured, 255,
     after_run::font_source, false, "input and output are both ANK8H.FNT"},
    {"InputIsOutputBySymbolicLink", before_run::output_holds_font, "soft.txt", console_kind::captured, 255,
     after_run::font_source, false, "input and output are both ANK8H.FNT"},
    {"OutputIsSymbolicLinkToInput", before_run::output_links_to_font, "font.txt", console_kind::captured, 255,
     after_run::font_source, false, "input and output are both ANK8H.FNT"},
    {"ReadOnlyOutputIsLeftAloneEvenForRoot", before_run::read_only_output, "font.txt", console_kind::captured,
     255, after_run::old_output, false, "file not open ANK8H.FNT"},
    {"ConsoleRedirectedIntoOutput", before_run::old_output, "font.txt", console_kind::into_output, 255,
     after_run::console_text, false, "console and output are both ANK8H.FNT"},
    {"ConsoleAppendedToOutput", before_run::old_output, "font.txt", console_kind::appended_to_output, 255,
     after_run::old_output_and_console, false, "console and output are both ANK8H.FNT"},
    {"ConsoleIsOutputBySymbolicLink", before_run::console_link, "font.txt", console_kind::into_link_to_output, 255,
     after_run::console_text, false, "console and output are both ANK8H.FNT"},
    {"ReadErrorStopsTheRun", before_run::old_output, "/proc/self/mem", console_kind::captured, 255,
     after_run::empty, false, "file read error /proc/self/mem"},
    {"ConsoleIsClosedPipe", before_run::old_output, "font.txt", console_kind::closed_pipe, 0, after_run::converted,
     true, ""},
    {"ConsoleIsFullDevice", before_run::old_output, "font.txt", console_kind::full_device, 0, after_run::converted,
     true, ""},
    {"ConsoleIsClosed", before_run::old_output, "font.txt", console_kind::closed, 0, after_run::converted, true,
     ""},
};

class Fault : public testing::TestWithParam<fault_case> {};

TEST_P(Fault, ReportedAndContained)
{
    const fault_case &c = GetParam();
    scratch_dir dir;
    prepare(dir, c.prepare);
    // With no standard input either, a closed console would be the first free descriptor.
    std::string stdin_path = c.console == console_kind::closed ? "" : "/dev/null";
    run_result run = run_dotasm(dir, {.args = {c.argument}, .console = c.console, .stdin_path = stdin_path});

    EXPECT_EQ(run.status, c.status);
    if (c.console == console_kind::captured) {
        std::string echoed = c.echoes ? echo(zero_lines) : "";
        std::string last = c.message.empty() ? "" : message(c.message);
        EXPECT_EQ(run.console, dos(std::string(banner) + echoed + last));
    }
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(read_file(dir.in_work("font.txt")), zero_source);
    if (c.output != after_run::not_a_file) {
        EXPECT_EQ(read_file(dir.in_work(fnt)), expected_output(c.output, c.message));
    }
    EXPECT_EQ(list_dir(dir.work()), files_after(c.prepare));
}

INSTANTIATE_TEST_SUITE_P(Cases, Fault, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<fault_case> &info) { return info.param.name; });

// Inputs whose output is easiest told by the converter's rules themselves.
void expect_converted_by_the_rules(const std::string &source)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), source);
    run_result run = run_dotasm(dir, {.args = {"font.txt"}});
    reference_result expected = reference_convert(source);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(read_file(dir.in_work(fnt)) == expected.output) << "ANK8H.FNT differs";
    EXPECT_TRUE(run.console == dos(banner) + expected.echo) << "console differs";
    EXPECT_TRUE(read_file(dir.in_work("font.txt")) == source) << "font source changed";
    EXPECT_EQ(list_dir(dir.work()), (std::vector<std::string>{fnt, "font.txt"}));
}

TEST(Fault, FiftyMegabyteLineBetweenGlyphs)
{
    std::string line(50 * 1000 * 1000, 'x');
    for (std::size_t i = 0; i < line.size(); i += 4096)
        line[i] = '\x81'; // a lone lead byte here and there
    expect_converted_by_the_rules(zero_source + "\r\n" + line + "\r\n" + zero_source);
}

// ANK8H.FNT a symbolic link whose target is missing: the target is made
// and written, as writing a new file through the link would, and the link
// stays; where the target cannot be made, the output is not open.
TEST(Fault, DanglingLinkAsOutput)
{
    const struct {
        const char *target;
        bool made;
    } cases[] = {
        {"missing.fnt", true},
        {"no-such-directory/missing.fnt", false},
        {"/proc/missing.fnt", false},
    };
    for (const auto &c : cases) {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), zero_source);
        std::filesystem::create_symlink(c.target, dir.in_work(fnt));
        run_result run = run_dotasm(dir, {.args = {"font.txt"}, .time_limit = 10});
        EXPECT_FALSE(run.timed_out) << c.target;
        EXPECT_EQ(run.status, c.made ? 0 : 255) << c.target;
        EXPECT_EQ(run.console, dos(std::string(banner) + (c.made ? echo(zero_lines) : message("file not open ANK8H.FNT"))));
        EXPECT_TRUE(std::filesystem::is_symlink(dir.in_work(fnt)));
        if (c.made) {
            EXPECT_EQ(read_file(dir.in_work(c.target)), zero_block + "\x1A");
            EXPECT_EQ(list_dir(dir.work()), (std::vector<std::string>{fnt, "font.txt", c.target}));
        } else {
            EXPECT_EQ(list_dir(dir.work()), (std::vector<std::string>{fnt, "font.txt"}));
        }
    }
}

// What is stored of ANK8H.FNT beyond its length: the space reserved for it
// and not given back.
long long stored_past_the_end(const scratch_dir &dir)
{
    struct stat st;
    if (stat(dir.in_work(fnt).c_str(), &st) != 0)
        return -1;
    return 512 * static_cast<long long>(st.st_blocks) - static_cast<long long>(st.st_size);
}

// What the file system may keep past a file's end without any reservation.
constexpr long long block_slack = 64 * 1024;

// The file system of the scratch directory reserves space as dotasm asks.
bool reserves_space(const scratch_dir &dir)
{
    int fd = open(dir.in_work("probe").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    bool reserves = fd >= 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 1 << 20) == 0;
    close(fd);
    unlink(dir.in_work("probe").c_str());
    return reserves;
}

// A font of zero glyphs of at least `size` bytes, for a reservation far
// larger than the slack.
std::string many_zeros(std::size_t size)
{
    std::string font;
    while (font.size() < size)
        font += zero_source;
    return font;
}

// Interrupted part way through, a run gives back the space reserved for
// ANK8H.FNT past what it wrote. The console, a pipe that is read only
// after a pause, holds the run there.
TEST(Fault, InterruptGivesBackTheReservedSpace)
{
    const std::string font = many_zeros(8 << 20);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        scratch_dir dir;
        if (!reserves_space(dir))
            GTEST_SKIP() << "the file system reserves no space";
        write_file(dir.in_work("font.txt"), font);
        started_run run = start_dotasm(dir, {.args = {"font.txt"}, .console = console_kind::nonblocking_pipe});
        ASSERT_TRUE(comes_true([&] { return stored_past_the_end(dir) > static_cast<long long>(font.size()); }));
        kill(run.pid, signal_number);
        EXPECT_EQ(finish_dotasm(run).signal, signal_number);
        EXPECT_LT(stored_past_the_end(dir), block_slack) << "signal " << signal_number;
    }
}

// A signal that the caller ignores, as nohup does, does not end the run.
TEST(Fault, SignalIgnoredByTheCallerStaysIgnored)
{
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), many_zeros(1 << 20));
        started_run run = start_dotasm(dir, {.args = {"font.txt"},
                                             .console = console_kind::nonblocking_pipe,
                                             .ignored_signals = {signal_number}});
        ASSERT_TRUE(comes_true([&] { return std::filesystem::exists(dir.in_work(fnt)); }));
        kill(run.pid, signal_number);
        run_result result = finish_dotasm(run);
        EXPECT_EQ(result.signal, 0) << "signal " << signal_number;
        EXPECT_EQ(result.status, 0) << "signal " << signal_number;
    }
}

// A write error ends the run, here at the limit of the file size, and the
// reserved space past it is given back.
TEST(Fault, WriteErrorGivesBackTheReservedSpace)
{
    scratch_dir dir;
    if (!reserves_space(dir))
        GTEST_SKIP() << "the file system reserves no space";
    const std::size_t limit = 1 << 20;
    write_file(dir.in_work("font.txt"), many_zeros(8 << 20));
    // On a pipe, the console is not held to the file size limit.
    run_result run = run_dotasm(dir, {.args = {"font.txt"}, .console = console_kind::nonblocking_pipe, .file_size = limit});
    EXPECT_EQ(run.status, 255);
    EXPECT_TRUE(run.console.ends_with(dos(message("file write error ANK8H.FNT"))));
    EXPECT_EQ(std::filesystem::file_size(dir.in_work(fnt)), limit);
    EXPECT_LT(stored_past_the_end(dir), block_slack);
}

// Out of memory, the run ends with a message and keeps what it wrote: the
// glyph before the one whose row does not fit is in ANK8H.FNT, without the
// space reserved past it.
TEST(Fault, RowLargerThanTheMemoryAllowed)
{
    const std::size_t limit = 64 << 20;
    const std::string row(2 * limit, 'x');
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), zero_source + ":31\r\n" + row + "\r\n");
    run_result run = run_dotasm(dir, {.args = {"font.txt"}, .address_space = limit});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(read_file(dir.in_work(fnt)), zero_block);
    const std::string before = dos(std::string(banner) + echo(zero_lines) + echo({":31\n"})) + "\033[34m";
    const std::string after = dos(message("not enough memory"));
    ASSERT_GT(run.console.size(), before.size() + after.size());
    EXPECT_EQ(run.console.substr(0, before.size()), before);
    EXPECT_EQ(run.console.substr(run.console.size() - after.size()), after);
    std::string_view echoed_row(run.console);
    echoed_row = echoed_row.substr(before.size(), echoed_row.size() - before.size() - after.size());
    EXPECT_EQ(echoed_row.find_first_not_of('x'), std::string_view::npos) << "the row's echo as far as it got";
    EXPECT_LT(stored_past_the_end(dir), block_slack);
}

TEST(Fault, RandomBytes)
{
    // Mostly the bytes that matter to the reader, so that lines, glyphs and
    // dots come about by chance; the Ctrl-Z that ends it all comes last.
    const std::string alphabet = std::string("\r\n\n:\x81\x97\x81\x97\x81\x40 @\0", 13) + "ab\xB1\xFF";
    std::uint32_t state = 2026;
    std::string source;
    for (int i = 0; i < 1000 * 1000; i++) {
        state = state * 1664525u + 1013904223u;
        source += alphabet[(state >> 16) % alphabet.size()];
    }
    expect_converted_by_the_rules(source + "\x1A" + source);
}

TEST(Fault, NulAndCtrlZInOddPlaces)
{
    using namespace std::string_literals;
    const std::string cases[] = {
        "\x1A"s + zero_source,                                        // nothing before the end
        "\0"s + zero_source,                                          // a NUL line that becomes the header
        ":30\0\r\n"s + zero_source.substr(5),                         // NUL right after the header text
        zero_source.substr(0, zero_source.size() - 2) + "\0\x1A"s,    // NUL, then the end, in the last row
        zero_source + "\r\n\0\0\0\r\n\x1A\x1A"s,                      // NULs and two end bytes after a glyph
        "\r\r\r\n"s + zero_source + "\r",                             // CRs that make blank lines and vanish
    };
    for (const std::string &source : cases)
        expect_converted_by_the_rules(source);
}

} // namespace
