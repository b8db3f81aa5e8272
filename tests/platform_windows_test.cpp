// SPDX-License-Identifier: MIT
// The Windows platform layer on real files: bytes pass untranslated, one
// file is recognised under any of its names, directories and read-only
// files are refused, and the null device is no console.
#include "platform.h"
#include "platform_windows.h"
#include "test_support.h"
#include "windows_scratch_dir.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <io.h>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

// Holds the 256 byte values in order and then six more, 262 bytes in all. A text-mode descriptor
// would change them: on writing, each LF gains a CR; on reading, CR LF shrinks to LF and 0x1A,
// already the 27th byte here, ends the input. The tail adds a CR LF pair, an LF alone, a CR before
// Ctrl-Z and an LF after it.
std::string every_byte()
{
    std::string bytes;
    for (int i = 0; i < 256; i++)
        bytes += static_cast<char>(i);
    return bytes + "\r\n\n\r\x1A\n";
}

// Reads until platform_read gives 0 or less, so a failed read ends the loop just as the end of the
// file does and shows up as missing bytes in the caller's comparison. With a buffer of 100 bytes,
// the 262 bytes of every_byte() need at least three reads.
std::string read_all(int fd)
{
    std::string bytes;
    char buf[100];
    for (long n; (n = platform_read(fd, buf, sizeof buf)) > 0;)
        bytes.append(buf, static_cast<std::size_t>(n));
    return bytes;
}

TEST(WindowsFiles, BytesPassUntranslatedBothWays)
{
    windows_scratch_dir dir;
    const std::string bytes = every_byte();
    int out = platform_open_output("ANK8H.FNT");
    ASSERT_GE(out, 0);
    EXPECT_EQ(platform_write(out, bytes.data(), bytes.size()), static_cast<long>(bytes.size()));
    EXPECT_TRUE(platform_close(out));
    // Read back without the platform layer, so that two translations which cancel each other out,
    // one on writing and one on reading, cannot pass for none.
    EXPECT_TRUE(read_file("ANK8H.FNT") == bytes);
    int in = platform_open_font_source("ANK8H.FNT");
    ASSERT_GE(in, 0);
    EXPECT_TRUE(read_all(in) == bytes);
    EXPECT_TRUE(platform_close(in));
}

TEST(WindowsFiles, StandardDescriptorsExistAndAreBinary)
{
    // Descriptor 1 is where the test's own reports go, so it is kept as a duplicate. Until _dup2
    // puts it back the test only gathers values; a failure reported earlier would not reach the
    // real output.
    int saved_output = _dup(1);
    ASSERT_GE(saved_output, 0);
    _close(1);
    platform_start();
    intptr_t handle = _get_osfhandle(1);
    // _get_osfhandle gives -1 for a descriptor that is not open, which GetFileType must not be
    // asked about. FILE_TYPE_CHAR is what NUL reports, unlike a disk file or a pipe.
    bool on_null_device = handle != -1 && GetFileType(reinterpret_cast<HANDLE>(handle)) == FILE_TYPE_CHAR;
    int modes[3];
    // _setmode returns the mode that was set before, the only way used here to learn it. This must
    // come before _dup2, which replaces the descriptor 1 that platform_start opened.
    for (int fd = 0; fd <= 2; fd++)
        modes[fd] = _setmode(fd, _O_BINARY);
    _dup2(saved_output, 1);
    _close(saved_output);
    EXPECT_TRUE(on_null_device) << "a closed standard output is opened on NUL";
    for (int fd = 0; fd <= 2; fd++)
        EXPECT_EQ(modes[fd], _O_BINARY) << "descriptor " << fd;
}

TEST(WindowsFiles, OutputIsTruncatedAndLockedWhileOpen)
{
    windows_scratch_dir dir;
    write_file("ANK8H.FNT", "old contents\r\n");
    int out = platform_open_output("ANK8H.FNT");
    ASSERT_GE(out, 0);
    EXPECT_EQ(fs::file_size("ANK8H.FNT"), 0u);
    // Shares both reading and writing, because the file is already open for writing; a narrower
    // share mode would make this open fail before the lock is tried.
    HANDLE other = CreateFileW(L"ANK8H.FNT", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    // All zero, it places the lock at offset 0; with the length of 1 given below, the range is the
    // first byte alone.
    OVERLAPPED from_start{};
    // LOCKFILE_FAIL_IMMEDIATELY turns the wait into a plain failure; without it this call would
    // hang, as the lock is held by this same test.
    EXPECT_FALSE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &from_start))
        << "another run would not have to wait";
    EXPECT_TRUE(platform_close(out));
    // The same request on the same handle now succeeds, so it was the open output that stood in
    // the way, and closing it let the lock go.
    EXPECT_TRUE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &from_start));
    CloseHandle(other);
}

// The run that finds another's lock waits before it empties the file: the
// other run's output stays whole until that run lets go.
TEST(WindowsFiles, OutputWaitsForAnotherLockBeforeItIsEmptied)
{
    windows_scratch_dir dir;
    write_file("ANK8H.FNT", "old contents\r\n");
    HANDLE other = CreateFileW(L"ANK8H.FNT", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    OVERLAPPED from_start{};
    // A length of MAXDWORD in both halves, from offset 0, overlaps whatever range the output's
    // opening asks for.
    ASSERT_TRUE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &from_start));
    // -2 means that the call has not returned: a descriptor is 0 or more, and a refusal is -1.
    std::atomic<int> out = -2;
    std::thread waiting([&out] { out = platform_open_output("ANK8H.FNT"); });
    // Gives the thread time to reach the lock. A thread that starts late leaves -2 in place too,
    // so a slow machine weakens the check but does not make it fail.
    Sleep(500);
    bool still_waiting = out == -2;
    std::string held = read_file("ANK8H.FNT");
    // The lock must go before join, or both sides would wait for ever. The ASSERT stands after
    // join as well, since leaving the test with a joinable thread ends the whole program.
    UnlockFileEx(other, 0, MAXDWORD, MAXDWORD, &from_start);
    waiting.join();
    CloseHandle(other);
    EXPECT_TRUE(still_waiting);
    EXPECT_EQ(held, "old contents\r\n");
    ASSERT_GE(out, 0);
    EXPECT_EQ(fs::file_size("ANK8H.FNT"), 0u);
    platform_close(out);
}

TEST(WindowsFiles, ReadOnlyOutputIsRefusedAndKept)
{
    windows_scratch_dir dir;
    write_file("ANK8H.FNT", "old contents\r\n");
    ASSERT_TRUE(SetFileAttributesW(L"ANK8H.FNT", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(platform_open_output("ANK8H.FNT"), -1);
    EXPECT_EQ(read_file("ANK8H.FNT"), "old contents\r\n");
    // DeleteFile refuses a file with the read-only attribute, so it is taken off before the
    // scratch directory goes.
    SetFileAttributesW(L"ANK8H.FNT", FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsFiles, DirectoryOrMissingFileIsNoFontSource)
{
    windows_scratch_dir dir;
    fs::create_directory("subdir");
    EXPECT_EQ(platform_open_font_source("subdir"), -1);
    EXPECT_EQ(platform_open_font_source("."), -1);
    EXPECT_EQ(platform_open_font_source("missing.txt"), -1);
}

// A name that no single-byte code page holds, given as UTF-8.
TEST(WindowsFiles, JapaneseNameOpens)
{
    windows_scratch_dir dir;
    write_file(L"字体フォント.txt", "font\r\n");
    // The same name as above, three bytes to each of its six characters: E5 AD 97 is the first. It
    // is written in escapes, so the bytes do not depend on the compiler's execution character set.
    int in = platform_open_font_source("\xE5\xAD\x97\xE4\xBD\x93\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xB3\xE3\x83\x88.txt");
    ASSERT_GE(in, 0);
    EXPECT_EQ(read_all(in), "font\r\n");
    platform_close(in);
}

// One row of the table for SameFile. The name becomes part of a test's name, so it must be unique
// and hold only letters, digits or underscores.
struct same_file_case {
    const char *name;
    const char *path; // looked up while ANK8H.FNT is open
    bool same;
};

// The hard link and the copy are the telling pair: another name for one file counts as the same,
// while equal bytes in another file do not.
const same_file_case same_file_cases[] = {
    {"SameName", "ANK8H.FNT", true},
    {"OtherLetterCase", "ank8h.Fnt", true},
    {"PathThroughDirectory", ".\\sub\\..\\ANK8H.FNT", true},
    {"HardLink", "hard.txt", true},
    {"CopyWithTheSameBytes", "copy.txt", false},
    {"Directory", "sub", false},
    {"Missing", "missing.txt", false},
    {"NullDevice", "NUL", false},
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the struct. Without it
// a failure would print the struct's raw bytes, pointers included.
void PrintTo(const same_file_case &c, std::ostream *os)
{
    *os << c.name;
}

class SameFile : public testing::TestWithParam<same_file_case> {};

TEST_P(SameFile, ByVolumeAndFileIndex)
{
    const same_file_case &c = GetParam();
    windows_scratch_dir dir;
    write_file("ANK8H.FNT", "font\r\n");
    write_file("copy.txt", "font\r\n");
    fs::create_directory("sub");
    ASSERT_TRUE(CreateHardLinkW(L"hard.txt", L"ANK8H.FNT", nullptr));
    int fd = platform_open_font_source("ANK8H.FNT");
    ASSERT_GE(fd, 0);
    EXPECT_EQ(platform_is_same_file(fd, c.path), c.same);
    platform_close(fd);
}

// The 64-bit file index, where the 128-bit id is missing, is the same number
// as the low half of that id, which the system derives from it on NTFS and
// Wine from the inode number; two files differ in it.
TEST(WindowsFileIdentity, FileIndexIsTheLowHalfOfTheWideId)
{
    windows_scratch_dir dir;
    write_file("a.txt", "a");
    write_file("b.txt", "b");
    // Filled by identity_of with its flag false and true: the 64-bit index and the 128-bit id of
    // the same open file.
    file_identity narrow[2], wide[2];
    const wchar_t *names[2] = {L"a.txt", L"b.txt"};
    for (int i = 0; i < 2; i++) {
        // An access of 0 is enough to ask for a file's identity; nothing is read from it.
        HANDLE file = CreateFileW(names[i], 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(identity_of(file, false, narrow[i]));
        EXPECT_TRUE(identity_of(file, true, wide[i]));
        CloseHandle(file);
        EXPECT_EQ(std::memcmp(narrow[i].index, wide[i].index, 8), 0) << "file " << i;
        // The upper half must be cleared, not left as it was, or comparing all 16 bytes could tell
        // one file from itself.
        for (int b = 8; b < 16; b++)
            EXPECT_EQ(narrow[i].index[b], 0) << "byte " << b << " of file " << i;
    }
    EXPECT_NE(std::memcmp(narrow[0].index, narrow[1].index, sizeof narrow[0].index), 0);
}

// The name from the table ends the test's name, as in
// Cases/SameFile.ByVolumeAndFileIndex/HardLink.
INSTANTIATE_TEST_SUITE_P(Cases, SameFile, testing::ValuesIn(same_file_cases),
                         [](const testing::TestParamInfo<same_file_case> &info) { return info.param.name; });

// dotfont's guard of its inputs: a regular file under any name, by path or
// by descriptor; never a directory or a device, not even one named twice.
TEST(WindowsFiles, SameRegularFileByNameOrDescriptor)
{
    windows_scratch_dir dir;
    write_file("font.txt", "font\r\n");
    write_file("copy.txt", "font\r\n");
    fs::create_directory("sub");
    ASSERT_TRUE(CreateHardLinkW(L"hard.txt", L"font.txt", nullptr));
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"font.txt", "font.txt", true}, {"font.txt", "FONT.TXT", true}, {"font.txt", "sub\\..\\font.txt", true},
        {"font.txt", "hard.txt", true}, {"font.txt", "copy.txt", false}, {"font.txt", "missing.txt", false},
        {"sub", "sub", false},          {"NUL", "NUL", false},
    };
    // A file is given either by path with -1 for the descriptor, or by descriptor with a null
    // path, as below.
    for (const auto &c : cases)
        EXPECT_EQ(platform_is_same_regular_file({c.a, -1}, {c.b, -1}), c.same) << c.a << " and " << c.b;
    int fd = platform_open_font_source("font.txt");
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(platform_is_same_regular_file({nullptr, fd}, {"hard.txt", -1}));
    EXPECT_FALSE(platform_is_same_regular_file({nullptr, fd}, {"copy.txt", -1}));
    platform_close(fd);
}

// A symbolic link given as the output leads to its target, which is the
// file replaced; the link stays.
TEST(WindowsFiles, SymbolicLinkLeadsToItsTarget)
{
    windows_scratch_dir dir;
    fs::create_directory("sub");
    write_file("sub\\target.txt", "before");
    // Without developer mode Windows refuses the link; Wine says it made one
    // and makes none.
    if (!CreateSymbolicLinkW(L"link.txt", L"sub\\target.txt", SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        GetFileAttributesW(L"link.txt") == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "this system makes no symbolic link here";
    std::string target;
    ASSERT_TRUE(platform_follow_links("link.txt", target));
    // Compared by identity, since the target may come back spelled in another way than it was
    // given to the link.
    EXPECT_TRUE(platform_is_same_regular_file({target.c_str(), -1}, {"sub\\target.txt", -1})) << target;
    std::string temporary;
    // The temporary file is made beside the target, not beside the link, so the rename stays
    // within the target's directory.
    int fd = platform_create_beside(target.c_str(), temporary);
    ASSERT_GE(fd, 0) << target;
    EXPECT_EQ(platform_write(fd, "after", 5), 5);
    EXPECT_TRUE(platform_close(fd));
    EXPECT_TRUE(platform_replace(temporary.c_str(), target.c_str()));
    EXPECT_EQ(read_file("sub\\target.txt"), "after");
    // Replacing link.txt itself would have left a regular file under that name.
    EXPECT_TRUE(fs::is_symlink("link.txt"));
    std::string plain;
    ASSERT_TRUE(platform_follow_links("sub\\target.txt", plain));
    EXPECT_EQ(plain, "sub\\target.txt");
}

// A file is replaced whole by the one written beside it, or made when it
// is missing; one with the read-only attribute is refused before a
// temporary file is made, and left as it is.
TEST(WindowsFiles, ReplacingAFileRefusesTheReadOnlyAttribute)
{
    windows_scratch_dir dir;
    write_file("old.txt", "before");
    write_file("read-only.txt", "before");
    ASSERT_TRUE(SetFileAttributesW(L"read-only.txt", FILE_ATTRIBUTE_READONLY));
    // The first name exists and is replaced; the second does not and is made by the same calls.
    for (const char *name : {"old.txt", "new.txt"}) {
        std::string temporary;
        int fd = platform_create_beside(name, temporary);
        ASSERT_GE(fd, 0) << name;
        EXPECT_EQ(platform_write(fd, "after", 5), 5);
        EXPECT_TRUE(platform_close(fd));
        EXPECT_TRUE(platform_replace(temporary.c_str(), name)) << name;
        EXPECT_EQ(read_file(name), "after") << name;
    }
    std::string temporary;
    // Cleared so that the EACCES checked below must come from this call.
    errno = 0;
    EXPECT_EQ(platform_create_beside("read-only.txt", temporary), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(read_file("read-only.txt"), "before");
    SetFileAttributesW(L"read-only.txt", FILE_ATTRIBUTE_NORMAL);
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order. The exact list also proves that no temporary file
    // remains, from the two replacements or from the refusal.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new.txt", "old.txt", "read-only.txt"}));
}

TEST(WindowsConsoleDetection, NullDeviceAndFilesAreNoConsole)
{
    windows_scratch_dir dir;
    int null_device = _open("NUL", _O_WRONLY | _O_BINARY);
    ASSERT_GE(null_device, 0);
    // _isatty is nonzero for any character device, so it alone cannot tell a console from NUL.
    EXPECT_NE(_isatty(null_device), 0) << "the runtime's own test calls NUL a character device";
    EXPECT_FALSE(platform_is_terminal(null_device));
    _close(null_device);
    int file = platform_open_output("ANK8H.FNT");
    ASSERT_GE(file, 0);
    EXPECT_FALSE(platform_is_terminal(file));
    EXPECT_FALSE(platform_is_same_file(file, "NUL"));
    platform_close(file);
}

} // namespace
