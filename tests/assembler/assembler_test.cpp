// SPDX-License-Identifier: MIT
// ANK8H.FNT assembled for real: the sample fonts and a few hundred generated
// ones go through the built dotasm and then through the commands that the
// README and the man page give for GNU as, and the assembled section must
// hold exactly the glyphs' row bytes, in order.
#include "generated_fonts.h"
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How one assembler is documented to take ANK8H.FNT.
struct recipe {
    const char *name;
    std::string tools;     // a directory to put before PATH, or empty
    std::string commands;  // run in the directory of ANK8H.FNT; they write ank8h.o
    std::string assembler; // without it the recipe cannot be tried
    std::string objcopy;
};

const recipe recipes[] = {
    {"H8", H8300_TOOLS_DIR,
     "tr -d '\\032' < ANK8H.FNT > ank8h.s\n"
     "h8300-elf-as --h-tick-hex -o ank8h.o ank8h.s\n",
     "h8300-elf-as", "h8300-elf-objcopy"},
    {"SuperH", "",
     "tr -d '\\032' < ANK8H.FNT | sed 's/;/!/; s/\\.DATA\\.B/.byte/' > ank8h.s\n"
     "sh-elf-as --h-tick-hex -o ank8h.o ank8h.s\n",
     "sh-elf-as", "sh-elf-objcopy"},
};

struct shell_result {
    int status = -1;
    std::string output; // standard output and standard error together
};

// Runs `script` with sh -e in dir.work(), `tools` first on PATH.
shell_result run_shell(const scratch_dir &dir, const std::string &tools, const std::string &script)
{
    std::string log = dir.root + "/shell.log";
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        int in = open("/dev/null", O_RDONLY);
        if (out < 0 || in < 0 || chdir(dir.work().c_str()) != 0)
            _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        if (!tools.empty())
            setenv("PATH", (tools + ":" + std::getenv("PATH")).c_str(), 1);
        // A UTF-8 locale, as most users have: sed then meets Shift-JIS
        // bytes that are no valid characters.
        setenv("LC_ALL", "C.UTF-8", 1);
        execl("/bin/sh", "sh", "-ec", script.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    shell_result result{WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, read_file(log)};
    std::filesystem::remove(log);
    return result;
}

std::string first_difference(const std::string &actual, const std::string &expected)
{
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        at++;
    std::ostringstream out;
    out << "assembled " << actual.size() << " bytes, expected " << expected.size()
        << "; first difference at byte " << at;
    return out.str();
}

// dotasm, the recipe and objcopy on one font source in a fresh directory.
void expect_assembled_to_row_bytes(const recipe &r, const std::string &font_name, const std::string &source)
{
    SCOPED_TRACE(font_name);
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), source);
    ASSERT_EQ(run_dotasm(dir, {.args = {"font.txt"}}).status, 0);

    shell_result assembled = run_shell(dir, r.tools, r.commands);
    EXPECT_EQ(assembled.status, 0);
    EXPECT_EQ(assembled.output, "") << "the assembler said something";

    shell_result copied = run_shell(dir, r.tools, r.objcopy + " -O binary -j .text ank8h.o ank8h.bin");
    ASSERT_EQ(copied.status, 0) << copied.output;
    std::string expected = reference_row_bytes(source);
    std::string actual = read_file(dir.in_work("ank8h.bin"));
    EXPECT_FALSE(expected.empty()) << "a font without a glyph proves nothing";
    EXPECT_TRUE(actual == expected) << first_difference(actual, expected);
}

class Recipe : public testing::TestWithParam<recipe> {};

TEST_P(Recipe, AssemblesEveryGlyphToItsRowBytes)
{
    const recipe &r = GetParam();
    scratch_dir probe;
    if (run_shell(probe, r.tools, "command -v " + r.assembler + " && command -v " + r.objcopy).status != 0)
        GTEST_SKIP() << r.assembler << " or " << r.objcopy << " is not installed";
    std::vector<std::string> samples = sample_fonts();
    EXPECT_FALSE(samples.empty()) << "no sample font in examples/";
    for (const std::string &path : samples)
        expect_assembled_to_row_bytes(r, path, read_file(path));
    for (unsigned number = 0; number < 2 * (all_font_damages + 1) && !HasFailure(); number++) {
        unsigned damage = number & all_font_damages;
        expect_assembled_to_row_bytes(r, "generated font " + std::to_string(number) + ", damage " +
                                             std::to_string(damage),
                                      generated_font(number, damage));
    }
}

INSTANTIATE_TEST_SUITE_P(GnuAs, Recipe, testing::ValuesIn(recipes),
                         [](const testing::TestParamInfo<recipe> &info) { return std::string(info.param.name); });

// The lines of a text, without the blanks around them.
std::set<std::string> trimmed_lines(const std::string &text)
{
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos)
            lines.insert(line.substr(first, line.find_last_not_of(" \t\r") + 1 - first));
    }
    return lines;
}

// The man page as groff renders it for a terminal, empty where it fails.
std::string rendered_man_page(const std::string &groff)
{
    std::string page;
    const std::string command = shell_quoted(groff) + " -man -Tascii -P-cbou " +
                                shell_quoted(DOTASM_SOURCE_DIR "/dotasm/dotasm.1") + " 2>/dev/null";
    FILE *rendering = popen(command.c_str(), "r");
    char buf[4096];
    for (std::size_t n; rendering && (n = fread(buf, 1, sizeof buf, rendering)) > 0;)
        page.append(buf, n);
    if (rendering && pclose(rendering) != 0)
        page.clear();
    return page;
}

// The lines of the build files that the man page quotes.
const std::string man_page_build_lines[] = {
    ".DELETE_ON_ERROR:",
    "$(OUT)/ANK8H.FNT: $(FONT)",
    "$(if $(DOTFONT),$(DOTFONT) check --werror $<)",
    "mkdir -p $(@D)",
    "cd $(@D) && $(DOTASM) $(abspath $<) > dotasm.log || { cat dotasm.log; exit 1; }",
    "add_custom_command(OUTPUT ${font_dir}/ANK8H.FNT",
    "${check_font}",
    "COMMAND sh -c \"\\\"$0\\\" \\\"$1\\\" > dotasm.log || { cat dotasm.log; exit 1; }\" ${DOTASM} ${FONT}",
    "WORKING_DIRECTORY ${font_dir}",
    "DEPENDS ${FONT}",
    "VERBATIM)",
};

TEST(Documentation, DocumentedRecipesAreTheTestedOnes)
{
    std::string readme = read_file(DOTASM_SOURCE_DIR "/README.md");
    std::string recipes_page = read_file(DOTASM_SOURCE_DIR "/examples/recipes/README.md");
    std::string makefile = read_file(DOTASM_SOURCE_DIR "/examples/recipes/Makefile");
    std::string cmake_project = read_file(DOTASM_SOURCE_DIR "/examples/recipes/CMakeLists.txt");
    const std::string groff = GROFF_PROGRAM;
    if (groff.empty())
        GTEST_SKIP() << "groff is not installed";
    std::string man_page = rendered_man_page(groff);
    ASSERT_NE(man_page, "") << groff << " cannot render the man page";
    std::set<std::string> readme_lines = trimmed_lines(readme), man_lines = trimmed_lines(man_page);
    for (const recipe &r : recipes)
        for (const std::string &command : trimmed_lines(r.commands)) {
            EXPECT_TRUE(readme_lines.contains(command)) << "README.md lacks " << command;
            EXPECT_TRUE(man_lines.contains(command)) << "the man page lacks " << command;
        }
    EXPECT_NE(recipes_page.find("```make\n" + makefile + "```\n"), std::string::npos)
        << "examples/recipes/README.md lacks the Makefile";
    EXPECT_NE(recipes_page.find("```cmake\n" + cmake_project + "```\n"), std::string::npos)
        << "examples/recipes/README.md lacks the CMake project";
    std::set<std::string> build_file_lines = trimmed_lines(makefile + cmake_project);
    for (const std::string &line : man_page_build_lines) {
        EXPECT_TRUE(man_lines.contains(line)) << "the man page lacks " << line;
        EXPECT_TRUE(build_file_lines.contains(line)) << "examples/recipes lacks " << line;
    }
}

} // namespace
