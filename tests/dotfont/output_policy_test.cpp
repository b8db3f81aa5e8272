// SPDX-License-Identifier: MIT
// How every dotfont subcommand that writes a file treats what is already
// there, run from outside in a fresh directory: never over a file that the
// run reads, under whatever name; never over a read-only file, even for
// root; a replaced file keeps its mode, owner and group; a symbolic link
// is written through to its target; and a terminal gets no binary data.
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One glyph, a dot at the top left, as a font source that both writers read.
std::string one_glyph_font()
{
    std::string font = ":41\r\n" + sjis("＠　　　　　　　; 0") + "\r\n";
    for (int row = 1; row < 8; row++)
        font += sjis("　　　　　　　　; " + std::to_string(row)) + "\r\n";
    return font + "\x1A";
}

// A subcommand that writes: its arguments before the output's name.
struct writer {
    const char *name;
    std::vector<std::string> args; // then "-o", OUTPUT
};

std::vector<writer> writers()
{
    std::vector<writer> all = {{"sheet", {"sheet", "font.txt"}}};
#ifdef DOTFONT_HAS_IMPORT
    all.push_back({"import", {"import", "font.txt"}});
    all.push_back({"export", {"export", "-f", "bin", "font.txt"}});
#endif
    return all;
}

run_result run_dotfont(const scratch_dir &dir, std::vector<std::string> args, std::string stdin_path = "/dev/null")
{
    return run_dotasm(dir, {.args = std::move(args), .stdin_path = std::move(stdin_path), .program = DOTFONT_BINARY});
}

// What the writer makes of the font on standard output, to compare a
// written file with.
std::string expected_output(const writer &w)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), one_glyph_font());
    run_result run = run_dotfont(dir, w.args + std::vector<std::string>{"-o", "-"});
    EXPECT_EQ(run.status, 0) << w.name << ": " << run.errors;
    return run.console;
}

mode_t mode_of(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

std::string link_target(const std::string &path)
{
    std::error_code error;
    return std::filesystem::read_symlink(path, error).string();
}

// The output named in each way that reaches the font itself: the run is
// refused with exit 2 and the font, the directory and every link stay as
// they were.
TEST(OutputPolicy, OutputThatIsAnInputUnderAnyNameIsRefused)
{
    const struct {
        const char *what;
        std::string output;
        std::string stdin_path; // the font as standard input, the writer reading "-"
    } cases[] = {
        {"the same name", "font.txt", ""},
        {"another spelling", "./sub/../font.txt", ""},
        {"a symbolic link", "link.txt", ""},
        {"a link to a link", "link-to-link.txt", ""},
        {"a hard link", "hard.txt", ""},
        {"the font read as standard input", "hard.txt", "font.txt"},
    };
    for (const writer &w : writers())
        for (const auto &c : cases) {
            scratch_dir dir;
            write_file(dir.in_work("font.txt"), one_glyph_font());
            std::filesystem::create_directory(dir.in_work("sub"));
            std::filesystem::create_symlink("font.txt", dir.in_work("link.txt"));
            std::filesystem::create_symlink("link.txt", dir.in_work("link-to-link.txt"));
            std::filesystem::create_hard_link(dir.in_work("font.txt"), dir.in_work("hard.txt"));
            std::vector<std::string> args = w.args;
            if (!c.stdin_path.empty())
                args.back() = "-";
            args.insert(args.end(), {"-o", c.output});
            run_result run = run_dotfont(dir, args, c.stdin_path.empty() ? "/dev/null" : dir.in_work(c.stdin_path));
            EXPECT_EQ(run.status, 2) << w.name << ", " << c.what;
            EXPECT_EQ(run.errors, "dotfont: " + c.output +
                                      ": the same file as the input: writing it would destroy the input, so nothing "
                                      "is written\n")
                << w.name << ", " << c.what;
            EXPECT_EQ(read_file(dir.in_work("font.txt")), one_glyph_font()) << w.name << ", " << c.what;
            EXPECT_EQ(list_dir(dir.work()),
                      (std::vector<std::string>{"font.txt", "hard.txt", "link-to-link.txt", "link.txt", "sub"}))
                << w.name << ", " << c.what;
            EXPECT_EQ(link_target(dir.in_work("link.txt")), "font.txt");
        }
}

// Only a regular file is guarded: a device read and written, such as the
// null device, is no file that a run could destroy.
TEST(OutputPolicy, DeviceThatIsInputAndOutputIsWrittenInPlace)
{
    scratch_dir dir;
    run_result run = run_dotfont(dir, {"sheet", "/dev/null", "-o", "/dev/null"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "/dev/null: warning: no glyphs: dotasm writes none, and the sheet says so\n");
    EXPECT_TRUE(list_dir(dir.work()).empty());
}

// A file without any write permission is refused for every user, root
// included, whom open() would let write it; one with a write permission
// is replaced and keeps its mode, whatever the umask.
TEST(OutputPolicy, ReadOnlyOutputIsRefusedAndAReplacedFileKeepsItsMode)
{
    const struct {
        mode_t mode;
        bool refused;
    } cases[] = {
        {0444, true}, {0400, true}, {0000, true}, {0640, false}, {0600, false}, {0604, false}, {0200, false},
    };
    for (const writer &w : writers()) {
        const std::string expected = expected_output(w);
        for (const auto &c : cases) {
            scratch_dir dir;
            write_file(dir.in_work("font.txt"), one_glyph_font());
            write_file(dir.in_work("out"), "before");
            ASSERT_EQ(chmod(dir.in_work("out").c_str(), c.mode), 0);
            run_result run = run_dotfont(dir, w.args + std::vector<std::string>{"-o", "out"});
            const std::string what = std::string(w.name) + ", mode " + std::to_string(c.mode);
            EXPECT_EQ(mode_of(dir.in_work("out")), S_IFREG | c.mode) << what;
            EXPECT_EQ(list_dir(dir.work()), (std::vector<std::string>{"font.txt", "out"})) << what;
            chmod(dir.in_work("out").c_str(), 0600); // for reading it back as any user
            if (c.refused) {
                EXPECT_EQ(run.status, 2) << what;
                EXPECT_EQ(run.errors, "dotfont: out: Permission denied\n") << what;
                EXPECT_EQ(read_file(dir.in_work("out")), "before") << what;
            } else {
                EXPECT_EQ(run.status, 0) << what << ": " << run.errors;
                EXPECT_EQ(read_file(dir.in_work("out")), expected) << what;
            }
        }
    }
}

// What a user who is not root may do, dotfont run as nobody where the test
// runs as root: a file of root's that only root may write is refused; one
// of its own is replaced; one of root's that its group may write is
// replaced, and keeps that group, which nobody is in, but not root as its
// owner, which only root may give.
TEST(OutputPolicy, UserWhoIsNotRootReplacesWhatItMayWriteAndKeepsTheGroup)
{
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "only root with setpriv can run dotfont here as another user";
    constexpr uid_t nobody = 65534;
    constexpr gid_t group = 1;
    const struct {
        const char *output; // after "font.txt" in the alphabet
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool refused;
    } cases[] = {
        {"roots", 0, 0, 0644, true},
        {"nobodys", nobody, nobody, 0644, false},
        {"group-writable", 0, group, 0664, false},
    };
    const std::string expected = expected_output(writers().front());
    for (const auto &c : cases) {
        scratch_dir dir;
        ASSERT_EQ(chmod(dir.root.c_str(), 0755), 0);
        ASSERT_EQ(chmod(dir.work().c_str(), 0777), 0);
        write_file(dir.in_work("font.txt"), one_glyph_font());
        write_file(dir.in_work(c.output), "before");
        ASSERT_EQ(chown(dir.in_work(c.output).c_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod(dir.in_work(c.output).c_str(), c.mode), 0);
        const std::string user = std::to_string(nobody);
        run_result run = run_dotasm(dir, {.args = {"--reuid=" + user, "--regid=" + user, "--groups=" + std::to_string(group),
                                                   DOTFONT_BINARY, "sheet", "font.txt", "-o", c.output},
                                          .program = "/usr/bin/setpriv"});
        struct stat st;
        ASSERT_EQ(stat(dir.in_work(c.output).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode, S_IFREG | c.mode) << c.output;
        EXPECT_EQ(st.st_gid, c.group) << c.output;
        EXPECT_EQ(list_dir(dir.work()), (std::vector<std::string>{"font.txt", c.output})) << c.output;
        if (c.refused) {
            EXPECT_EQ(run.status, 2) << c.output;
            EXPECT_EQ(run.errors, "dotfont: " + std::string(c.output) + ": Permission denied\n");
            EXPECT_EQ(read_file(dir.in_work(c.output)), "before");
            EXPECT_EQ(st.st_uid, c.owner) << c.output;
        } else {
            EXPECT_EQ(run.status, 0) << c.output << ": " << run.errors;
            EXPECT_EQ(read_file(dir.in_work(c.output)), expected) << c.output;
            EXPECT_EQ(st.st_uid, nobody) << c.output;
        }
    }
}

// A group other than the run's own: root may give any, another user one
// of its supplementary groups.
bool other_group(gid_t &group)
{
    if (geteuid() == 0) {
        group = getegid() + 1;
        return true;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)));
    groups.resize(static_cast<std::size_t>(getgroups(static_cast<int>(groups.size()), groups.data())));
    for (gid_t g : groups)
        if (g != getegid()) {
            group = g;
            return true;
        }
    return false;
}

TEST(OutputPolicy, ReplacedFileKeepsItsGroupAndForRootItsOwner)
{
    gid_t group = 0;
    if (!other_group(group))
        GTEST_SKIP() << "this user has no group but its own to give a file";
    for (const writer &w : writers()) {
        scratch_dir dir;
        write_file(dir.in_work("font.txt"), one_glyph_font());
        write_file(dir.in_work("out"), "before");
        uid_t owner = geteuid() == 0 ? 1 : geteuid(); // a system user for root
        ASSERT_EQ(chown(dir.in_work("out").c_str(), owner, group), 0);
        ASSERT_EQ(chmod(dir.in_work("out").c_str(), 0640), 0);
        run_result run = run_dotfont(dir, w.args + std::vector<std::string>{"-o", "out"});
        EXPECT_EQ(run.status, 0) << w.name << ": " << run.errors;
        struct stat st;
        ASSERT_EQ(stat(dir.in_work("out").c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, group) << w.name;
        EXPECT_EQ(st.st_uid, owner) << w.name;
        EXPECT_EQ(st.st_mode, S_IFREG | 0640) << w.name;
        EXPECT_EQ(read_file(dir.in_work("out")), expected_output(w)) << w.name;
    }
}

// A symbolic link given as the output stays a link; its target, followed
// link by link and relative to each link's own folder, is written, or made
// when it is missing, by a temporary file in the target's folder. A loop of
// links is refused.
TEST(OutputPolicy, SymbolicLinkIsWrittenThroughToItsTarget)
{
    const struct {
        const char *what;
        std::string output;
        std::string target; // the file written; empty: refused
    } cases[] = {
        {"a link to a file", "to-file", "file.out"},
        {"a link to a missing file", "to-missing", "missing.out"},
        {"a link into a folder, relative to it", "to-sub", "sub/inner.out"},
        {"a link in a folder to a relative name", "sub/to-inner", "sub/inner.out"},
        {"a link to a link", "to-link", "sub/inner.out"},
        {"a loop", "loop-a", ""},
    };
    for (const writer &w : writers()) {
        const std::string expected = expected_output(w);
        for (const auto &c : cases) {
            scratch_dir dir;
            write_file(dir.in_work("font.txt"), one_glyph_font());
            std::filesystem::create_directory(dir.in_work("sub"));
            write_file(dir.in_work("file.out"), "before");
            chmod(dir.in_work("file.out").c_str(), 0640);
            write_file(dir.in_work("sub/inner.out"), "before");
            std::filesystem::create_symlink("file.out", dir.in_work("to-file"));
            std::filesystem::create_symlink("missing.out", dir.in_work("to-missing"));
            std::filesystem::create_symlink("sub/inner.out", dir.in_work("to-sub"));
            std::filesystem::create_symlink("inner.out", dir.in_work("sub/to-inner"));
            std::filesystem::create_symlink("sub/to-inner", dir.in_work("to-link"));
            std::filesystem::create_symlink("loop-b", dir.in_work("loop-a"));
            std::filesystem::create_symlink("loop-a", dir.in_work("loop-b"));
            const std::vector<std::string> top = list_dir(dir.work()), sub = list_dir(dir.in_work("sub"));
            run_result run = run_dotfont(dir, w.args + std::vector<std::string>{"-o", c.output});
            const std::string what = std::string(w.name) + ", " + c.what;
            EXPECT_TRUE(std::filesystem::is_symlink(dir.in_work(c.output))) << what;
            if (c.target.empty()) {
                EXPECT_EQ(run.status, 2) << what;
                EXPECT_EQ(run.errors, "dotfont: " + c.output + ": Too many levels of symbolic links\n") << what;
                EXPECT_EQ(list_dir(dir.work()), top) << what;
                continue;
            }
            EXPECT_EQ(run.status, 0) << what << ": " << run.errors;
            EXPECT_EQ(read_file(dir.in_work(c.target)), expected) << what;
            if (c.target == "file.out") {
                EXPECT_EQ(mode_of(dir.in_work(c.target)), S_IFREG | 0640) << what;
            }
            std::vector<std::string> top_after = top;
            if (c.target == "missing.out")
                top_after.insert(std::lower_bound(top_after.begin(), top_after.end(), c.target), c.target);
            EXPECT_EQ(list_dir(dir.work()), top_after) << what;
            EXPECT_EQ(list_dir(dir.in_work("sub")), sub) << what;
            EXPECT_EQ(read_file(dir.in_work("font.txt")), one_glyph_font()) << what;
        }
    }
}

// Binary data on a terminal is refused before a byte of it is shown, as
// gzip refuses it; redirected, it is written.
TEST(OutputPolicy, SheetOnATerminalIsRefused)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), one_glyph_font());
    run_result run = run_on_terminal(dir, DOTFONT_BINARY, {"sheet", "font.txt", "-o", "-"}, "C.UTF-8");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.console, "dotfont: -: standard output is a terminal, which binary data would garble: redirect "
                           "it, or name a file with -o\n");
    EXPECT_EQ(list_dir(dir.work()), std::vector<std::string>{"font.txt"});
}

#ifdef DOTFONT_HAS_IMPORT
// A font source written to a terminal is shown in the locale's character
// set, as dotfont's other text is; the file itself stays Shift-JIS.
TEST(OutputPolicy, ImportOnATerminalShowsTheFontInTheLocalesCharacterSet)
{
    scratch_dir dir;
    write_file(dir.in_work("font.txt"), one_glyph_font());
    const std::string utf8 = ":41\r\n＠　　　　　　　; 0\r\n　　　　　　　　; 1\r\n　　　　　　　　; 2\r\n"
                             "　　　　　　　　; 3\r\n　　　　　　　　; 4\r\n　　　　　　　　; 5\r\n"
                             "　　　　　　　　; 6\r\n　　　　　　　　; 7\r\n\x1A";
    ASSERT_EQ(sjis(utf8), one_glyph_font());
    const std::pair<const char *, std::string> locales[] = {{"C.UTF-8", utf8}, {"C", one_glyph_font()}};
    for (const auto &[lang, shown] : locales) {
        run_result run = run_on_terminal(dir, DOTFONT_BINARY, {"import", "font.txt"}, lang);
        EXPECT_EQ(run.status, 0) << lang;
        EXPECT_EQ(run.console, shown) << lang;
    }
}
#endif

} // namespace
