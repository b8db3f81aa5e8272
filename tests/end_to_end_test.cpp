// The run sequence seen from outside: the built binary in a fresh directory,
// its whole console output and its whole ANK8H.FNT compared byte for byte.
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const std::string help_screen = sjis(help_screen_utf8);

// The digit zero of the help screen as a font source, and its block.
const std::vector<std::string> zero_lines = {
    ":30\n",
    sjis("\u3000\u3000＠＠＠\u3000\u3000\u3000; 0\n"),
    sjis("\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1\n"),
    sjis("\u3000＠\u3000\u3000＠＠\u3000\u3000; 2\n"),
    sjis("\u3000＠\u3000＠\u3000＠\u3000\u3000; 3\n"),
    sjis("\u3000＠＠\u3000\u3000＠\u3000\u3000; 4\n"),
    sjis("\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 5\n"),
    sjis("\u3000\u3000＠＠＠\u3000\u3000\u3000; 6\n"),
    sjis("\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000; 7\n"),
};
const std::string zero_source = dos(zero_lines[0] + zero_lines[1] + zero_lines[2] + zero_lines[3] +
                                    zero_lines[4] + zero_lines[5] + zero_lines[6] + zero_lines[7] +
                                    zero_lines[8]);
const std::string zero_block = dos(
    "\n"
    "\t\t; " + zero_lines[1] + "\t\t; " + zero_lines[2] + "\t\t; " + zero_lines[3] +
    "\t\t; " + zero_lines[4] + "\t\t; " + zero_lines[5] + "\t\t; " + zero_lines[6] +
    "\t\t; " + zero_lines[7] + "\t\t; " + zero_lines[8] +
    "\t.DATA.B\tH'01C,H'022,H'032,H'02A,H'026,H'022,H'01C,H'000\t; :30\n");

const std::string fnt = "ANK8H.FNT";
const std::string old_output = "old contents\r\n";

std::string message(std::string_view text)
{
    return "\033[31m" + std::string(text) + "\033[m\n";
}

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

// Every refusal leaves an existing ANK8H.FNT as it was.
TEST(RunSequence, InputThatCannotBeReadIsNotFound)
{
    const std::string long_name = std::string(300, 'n') + ".txt";
    for (const std::string name : {"missing.txt", "/?", "subdir", "", long_name.c_str()}) {
        scratch_dir dir;
        std::filesystem::create_directory(dir.in_work("subdir"));
        write_file(dir.in_work(fnt), old_output);
        run_result run = run_dotasm(dir, {.args = {name}});
        EXPECT_EQ(run.status, 255) << name;
        EXPECT_EQ(run.console, dos(std::string(banner) + message("file not found " + name))) << name;
        EXPECT_EQ(read_file(dir.in_work(fnt)), old_output) << name;
    }
}

TEST(RunSequence, OutputThatCannotBeCreatedIsNotOpen)
{
    scratch_dir dir;
    write_file(dir.in_work("zero.txt"), zero_source);
    std::filesystem::create_directory(dir.in_work(fnt));
    run_result run = run_dotasm(dir, {.args = {"zero.txt"}});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.console, dos(std::string(banner) + message("file not open ANK8H.FNT")));
    EXPECT_EQ(read_file(dir.in_work("zero.txt")), zero_source);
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

TEST(RunSequence, OutputAsInputIsRefusedUnderAnyName)
{
    for (const std::string name : {"ANK8H.FNT", "./ANK8H.FNT", "hard.txt", "soft.txt"}) {
        scratch_dir dir;
        write_file(dir.in_work(fnt), zero_source);
        std::filesystem::create_hard_link(dir.in_work(fnt), dir.in_work("hard.txt"));
        std::filesystem::create_symlink(fnt, dir.in_work("soft.txt"));
        run_result run = run_dotasm(dir, {.args = {name}});
        EXPECT_EQ(run.status, 255) << name;
        EXPECT_EQ(run.console, dos(std::string(banner) + message("input and output are both ANK8H.FNT")));
        EXPECT_EQ(read_file(dir.in_work(fnt)), zero_source) << name;
    }
}

TEST(RunSequence, OutputAsStandardInputIsRefused)
{
    scratch_dir dir;
    write_file(dir.in_work(fnt), zero_source);
    run_result run = run_dotasm(dir, {.args = {"/dev/stdin"}, .stdin_path = dir.in_work(fnt)});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(read_file(dir.in_work(fnt)), zero_source);
}

TEST(RunSequence, PipesAndDevicesAreFontSources)
{
    scratch_dir dir;
    write_file(dir.root + "/zero.txt", zero_source);
    run_result run = run_dotasm(dir, {.args = {"/dev/stdin"}, .stdin_path = dir.root + "/zero.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(dir.in_work(fnt)), zero_block + "\x1A");
}

TEST(RunSequence, ReadErrorStopsTheRun)
{
    scratch_dir dir;
    run_result run = run_dotasm(dir, {.args = {"/proc/self/mem"}});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.console, dos(std::string(banner) + message("file read error /proc/self/mem")));
}

TEST(RunSequence, WriteErrorIsReportedOnce)
{
    scratch_dir dir;
    write_file(dir.in_work("zero.txt"), zero_source);
    std::filesystem::create_symlink("/dev/full", dir.in_work(fnt));
    run_result run = run_dotasm(dir, {.args = {"zero.txt"}});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.console,
              dos(std::string(banner) + echo(zero_lines) + message("file write error ANK8H.FNT")));
}

// The conversion does not depend on anyone reading the console, and a
// closed console never lets its output into ANK8H.FNT.
TEST(RunSequence, LostConsoleDoesNotStopTheConversion)
{
    for (console_kind kind : {console_kind::closed_pipe, console_kind::full_device, console_kind::closed}) {
        scratch_dir dir;
        write_file(dir.in_work("zero.txt"), zero_source);
        run_result run = run_dotasm(dir, {.args = {"zero.txt"}, .console = kind, .stdin_path = ""});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(read_file(dir.in_work(fnt)), zero_block + "\x1A");
        EXPECT_EQ(run.errors, "");
    }
}

TEST(SampleFont, ConvertsEveryPrintableCharacter)
{
    scratch_dir dir;
    run_result run = run_dotasm(dir, {.args = {DOTASM_SOURCE_DIR "/examples/ascii8x8.txt"}});
    EXPECT_EQ(run.status, 0);
    std::string output = read_file(dir.in_work(fnt));
    std::size_t blocks = 0;
    for (std::size_t at = 0; (at = output.find("\t.DATA.B\t", at)) != std::string::npos; at++)
        blocks++;
    EXPECT_EQ(blocks, 95u);
    EXPECT_NE(output.find(zero_block), std::string::npos) << "the digit zero is the help screen's";
    EXPECT_EQ(output.back(), '\x1A');
}

} // namespace
