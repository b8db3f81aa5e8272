// SPDX-License-Identifier: MIT
// The platform layer's look at files: the null device known by its device
// numbers, file lengths, and disk space reserved and given back.
#include "platform.h"
#include "test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(Platform, NullDeviceIsKnownUnderAnyName)
{
    scratch_dir dir;
    write_file(dir.in_work("plain.txt"), "text");
    ASSERT_EQ(symlink("/dev/null", dir.in_work("nothing").c_str()), 0);
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const struct {
        std::string path;
        bool is_null;
    } cases[] = {{"/dev/null", true}, {dir.in_work("nothing"), true}, {"/dev/zero", false},
                 {dir.in_work("plain.txt"), false}};
    for (const auto &c : cases) {
        int fd = open(c.path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0) << c.path;
        EXPECT_EQ(platform_is_null_device(fd), c.is_null) << c.path;
        close(fd);
    }
    EXPECT_FALSE(platform_is_null_device(pipe_ends[1]));
    EXPECT_EQ(platform_stored_size(pipe_ends[0]), -1);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
}

// A sparse font source, a mistake most likely, must not make ANK8H.FNT
// reserve room for its whole length.
TEST(Platform, SparseFileCountsWhatItStores)
{
    scratch_dir dir;
    int fd = open(dir.in_work("sparse").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 1 << 30), 0);
    EXPECT_LT(platform_stored_size(fd), 1 << 20);
    close(fd);
}

TEST(Platform, ReservedSpaceIsGivenBackAtTheWrittenLength)
{
    scratch_dir dir;
    int fd = open(dir.in_work("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ASSERT_GE(fd, 0);
    constexpr long long reserved = 8 << 20;
    bool supported = platform_reserve_space(fd, reserved);
    struct stat st;
    ASSERT_EQ(fstat(fd, &st), 0);
    if (supported) { // the length stays, the blocks are there
        EXPECT_GE(static_cast<long long>(st.st_blocks) * 512, reserved);
    }
    EXPECT_EQ(st.st_size, 0);
    const std::string text(5000, 't');
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    platform_release_unused_space(fd);
    ASSERT_EQ(fstat(fd, &st), 0);
    EXPECT_EQ(platform_stored_size(fd), 5000);
    EXPECT_LT(static_cast<long long>(st.st_blocks) * 512, 1 << 20);
    close(fd);
    EXPECT_EQ(read_file(dir.in_work("out")), text);
}

} // namespace
