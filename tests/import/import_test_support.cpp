// SPDX-License-Identifier: MIT
#include "import_test_support.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// The child's output goes to files in dir.root, outside dir.work(), so tests that list the work
// directory see just what the program left there.
program_run run_program(const scratch_dir &dir, const char *binary, const std::vector<std::string> &args)
{
    std::string out_path = dir.root + "/stdout", err_path = dir.root + "/stderr";
    std::vector<std::string> words = {binary};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // These pointers lead into the strings of `words`, which must stay unchanged until execv has
    // used them.
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        // _exit, unlike exit, skips the atexit handlers and stdio buffers that the child copied
        // from the test process. Status 126 means the setup failed, 127 that execv did.
        if (out < 0 || err < 0 || chdir(dir.work().c_str()) != 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(126);
        use_c_locale();
        execv(binary, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    program_run run;
    // A program killed by a signal has no exit status and gives -1, which equals no real one.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = read_file(out_path);
    run.errors = read_file(err_path);
    if (std::string_view(binary) == DOTFONT_BINARY)
        as_posix_text(args, run.output, run.errors);
    return run;
}

program_run run_dotfont(const scratch_dir &dir, const std::vector<std::string> &args)
{
    std::vector<std::string> words = {"import"};
    words.insert(words.end(), args.begin(), args.end());
    return run_program(dir, DOTFONT_BINARY, words);
}

// A relative `source` would be looked up in the fresh directory, so callers pass absolute paths.
// The import's status is left for them to check through `import`.
std::vector<ank8h_block> import_and_assemble(const std::string &source, const std::vector<std::string> &options,
                                           program_run &import)
{
    scratch_dir dir;
    std::vector<std::string> args = options;
    args.insert(args.end(), {source, "-o", "font.txt"});
    import = run_dotfont(dir, args);
    program_run assemble = run_program(dir, DOTASM_BINARY, {"font.txt"});
    EXPECT_EQ(assemble.status, 0) << source;
    return blocks_of_ank8h(read_file(dir.in_work("ANK8H.FNT")));
}

std::string header_of(int code)
{
    char text[8];
    std::snprintf(text, sizeof text, ":%02X", static_cast<unsigned>(code));
    return text;
}

// Bit 0 moves to bit 7, bit 1 to bit 6 and so on: 0x88 becomes 0x11. Bits above the low eight are
// ignored.
std::uint8_t lsb_first(unsigned msb_first)
{
    unsigned out = 0;
    for (int bit = 0; bit < 8; bit++)
        out |= (msb_first >> bit & 1) << (7 - bit);
    return static_cast<std::uint8_t>(out);
}
