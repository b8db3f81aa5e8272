// SPDX-License-Identifier: MIT
// Loaded into a program under test with LD_PRELOAD: close() closes the
// descriptor and then fails with EIO when it is on a file whose path holds
// FAILING_CLOSE_NAME, as a network file system tells only at the close
// that a write never reached the disk.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

bool on_failing_file(int fd)
{
    const char *name = std::getenv("FAILING_CLOSE_NAME");
    if (!name || !*name)
        return false;
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    return std::strstr(path, name) != nullptr;
}

} // namespace

extern "C" int close(int fd)
{
    static auto real_close = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "close"));
    bool failing = on_failing_file(fd);
    int result = real_close(fd);
    if (result == 0 && failing) {
        errno = EIO;
        return -1;
    }
    return result;
}
