// The platform layer on POSIX systems.
#include "platform.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Maps the platform interface onto POSIX calls and keeps no state of its own. A descriptor from
// either open function belongs to the caller until platform_close. Failures come back as -1 or
// false, without a message.
void platform_start()
{
    // open takes the lowest free number, so going upwards fills the very slot just found closed.
    for (int fd = 0; fd <= 2; fd++)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDWR);
    std::signal(SIGPIPE, SIG_IGN);
}

int platform_open_font_source(const char *name)
{
    int fd = open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    // Opening a directory read-only succeeds, hence this check; st is read only once fstat has
    // filled it.
    if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

bool platform_is_same_file(int fd, const char *path)
{
    struct stat open_file, named;
    // Inode numbers repeat across devices, so both must match; a missing path gives false.
    return fstat(fd, &open_file) == 0 && stat(path, &named) == 0 && open_file.st_dev == named.st_dev &&
           open_file.st_ino == named.st_ino;
}

int platform_open_output(const char *name)
{
    // Truncation happens right here, so platform_is_same_file must be asked before this call.
    return open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
}

long platform_read(int fd, char *to, std::size_t room)
{
    for (;;) {
        ssize_t n = read(fd, to, room);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

long platform_write(int fd, const char *from, std::size_t size)
{
    for (;;) {
        ssize_t n = write(fd, from, size);
        // Only an interrupted call is repeated; a short count goes back to the caller.
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// EINTR counts as closed: Linux releases the descriptor all the same, and
// closing again could close a file opened since.
bool platform_close(int fd)
{
    return close(fd) == 0 || errno == EINTR;
}

bool platform_is_terminal(int fd)
{
    return isatty(fd) == 1;
}

std::vector<platform_argument> platform_arguments(int argc, char **argv)
{
    std::vector<platform_argument> args;
    for (int i = 0; i < argc; i++)
        args.push_back({argv[i], argv[i]});
    return args;
}
