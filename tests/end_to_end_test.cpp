// The run sequence seen from outside: the built binary in a fresh directory,
// its whole console output and its whole ANK8H.FNT compared byte for byte.
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string help_screen = sjis(help_screen_utf8);

const std::string fnt = "ANK8H.FNT";
const std::string old_output = "old contents\r\n";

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

TEST(RunSequence, OutputIsCreatedWithTheUsualModeOrKeepsItsOwn)
{
    namespace fs = std::filesystem;
    scratch_dir fresh, existing;
    for (const scratch_dir *dir : {&fresh, &existing})
        write_file(dir->in_work("zero.txt"), zero_source);
    write_file(existing.in_work(fnt), old_output);
    fs::permissions(existing.in_work(fnt), fs::perms::owner_read | fs::perms::owner_write);
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(run_dotasm(fresh, {.args = {"zero.txt"}}).status, 0);
    EXPECT_EQ(run_dotasm(existing, {.args = {"zero.txt"}}).status, 0);
    EXPECT_EQ(static_cast<mode_t>(fs::status(fresh.in_work(fnt)).permissions()), 0666 & ~mask);
    EXPECT_EQ(fs::status(existing.in_work(fnt)).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_file(existing.in_work(fnt)), zero_block + "\x1A");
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

TEST(SampleFont, ConvertsEveryPrintableCharacter)
{
    scratch_dir dir;
    run_result run = run_dotasm(dir, {.args = {DOTASM_SOURCE_DIR "/examples/ascii_kana8x8.txt"}});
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
