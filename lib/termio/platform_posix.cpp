// The platform layer on POSIX systems.
#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <initializer_list>
#include <langinfo.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t console_is_terminal = 0;

// Async-signal-safe: a blue echo cut short must not leave the prompt blue.
void end_interrupted_run(int signal_number)
{
    constexpr char default_colour[] = "\033[m";
    if (console_is_terminal) {
        ssize_t ignored = write(console_descriptor, default_colour, sizeof default_colour - 1);
        (void)ignored;
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void handle_interrupts()
{
    console_is_terminal = platform_is_terminal(console_descriptor);
    struct sigaction action = {};
    action.sa_handler = end_interrupted_run;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal_number, &action, nullptr);
}

// An existing file without a write permission bit is not written, even by
// a user whom the system would let.
bool is_read_only(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Opens an existing file without emptying it, or creates a new one.
int open_or_create(const char *name, bool &existed)
{
    constexpr int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    for (;;) {
        int fd = open(name, flags);
        existed = fd >= 0;
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = open(name, flags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
}

// Waits for another run's lock; a file system without locks is used as is.
void lock_exclusively(int fd)
{
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// Only a regular file has a length; a device is written as it is.
bool empty_file(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && (!S_ISREG(st.st_mode) || ftruncate(fd, 0) == 0);
}

bool wait_until_writable(int fd)
{
    pollfd writable = {fd, POLLOUT, 0};
    for (;;) {
        int n = poll(&writable, 1, -1);
        if (n > 0)
            return (writable.revents & (POLLERR | POLLNVAL)) == 0;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

bool takes_text_as_is(const char *codeset)
{
    for (const char *name : {"UTF-8", "ANSI_X3.4-1968", "ASCII"})
        if (std::strcmp(codeset, name) == 0)
            return true;
    return false;
}

bool convert_to_utf8(iconv_t converter, std::string_view text, std::string &utf8)
{
    std::string in(text);
    utf8.assign(4 * text.size(), '\0'); // no character set's character needs more
    char *from = in.data(), *to = utf8.data();
    std::size_t left = in.size(), room = utf8.size();
    bool converted = iconv(converter, &from, &left, &to, &room) != static_cast<std::size_t>(-1);
    utf8.resize(utf8.size() - room);
    return converted;
}

} // namespace

void platform_start()
{
    for (int fd = 0; fd <= 2; fd++)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDWR);
    std::signal(SIGPIPE, SIG_IGN);
    handle_interrupts();
}

bool platform_text_as_utf8(std::string_view text, std::string &utf8)
{
    std::setlocale(LC_CTYPE, "");
    const char *codeset = nl_langinfo(CODESET);
    iconv_t converter = takes_text_as_is(codeset) ? reinterpret_cast<iconv_t>(-1) : iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1)) { // also for a character set that iconv does not know
        utf8 = text;
        return true;
    }
    bool converted = convert_to_utf8(converter, text, utf8);
    iconv_close(converter);
    return converted;
}

bool platform_utf8_of(std::string_view text, platform_encoding from, std::string &utf8, std::size_t &bad_at)
{
    iconv_t converter = iconv_open("UTF-8", from == platform_encoding::utf16 ? "UTF-16" : "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        bad_at = std::string_view::npos;
        return false;
    }
    std::string in(text);
    utf8.assign(3 * text.size() + 4, '\0'); // a one-byte katakana is three in UTF-8
    char *next = in.data(), *to = utf8.data();
    std::size_t left = in.size(), room = utf8.size();
    bool converted = iconv(converter, &next, &left, &to, &room) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    utf8.resize(utf8.size() - room);
    bad_at = text.size() - left;
    return converted;
}

int platform_open_font_source(const char *name)
{
    int fd = open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

bool platform_is_same_file(int fd, const char *path)
{
    struct stat open_file, named;
    return fstat(fd, &open_file) == 0 && stat(path, &named) == 0 && open_file.st_dev == named.st_dev &&
           open_file.st_ino == named.st_ino;
}

int platform_open_output(const char *name)
{
    bool existed = false;
    int fd = open_or_create(name, existed);
    if (fd < 0)
        return -1;
    if (existed && is_read_only(fd)) {
        close(fd);
        return -1;
    }
    lock_exclusively(fd);
    if (!empty_file(fd)) {
        close(fd);
        return -1;
    }
    return fd;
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
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !wait_until_writable(fd))
            return -1;
    }
}

// EINTR counts as closed: Linux releases the descriptor all the same, and
// closing again could close a file opened since.
bool platform_close(int fd)
{
    return close(fd) == 0 || errno == EINTR;
}

int platform_terminal_columns(int fd)
{
    winsize size{};
    return ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

bool platform_is_terminal(int fd)
{
    return isatty(fd) == 1;
}

// The device numbers decide, as a chroot or a link may name it otherwise.
bool platform_is_null_device(int fd)
{
    struct stat open_file, null_device;
    return fstat(fd, &open_file) == 0 && S_ISCHR(open_file.st_mode) && stat("/dev/null", &null_device) == 0 &&
           S_ISCHR(null_device.st_mode) && open_file.st_rdev == null_device.st_rdev;
}

long long platform_stored_size(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    constexpr long long block_unit = 512; // st_blocks counts these
    return std::min(static_cast<long long>(st.st_size), block_unit * static_cast<long long>(st.st_blocks));
}

bool platform_reserve_space(int fd, long long size)
{
#if defined(FALLOC_FL_KEEP_SIZE)
    return size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0;
#else
    (void)fd;
    (void)size;
    return false;
#endif
}

// Truncating to the length it has drops the blocks past it.
void platform_release_unused_space(int fd)
{
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        while (ftruncate(fd, st.st_size) != 0 && errno == EINTR) {
        }
}

std::vector<platform_argument> platform_arguments(int argc, char **argv)
{
    std::vector<platform_argument> args;
    for (int i = 0; i < argc; i++)
        args.push_back({argv[i], argv[i]});
    return args;
}

int platform_create_beside(const char *path, std::string &temporary)
{
    temporary = std::string(path) + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    // mkstemp makes the file 0600; the result gets the mode a new file would.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return fd;
}

bool platform_replace(const char *temporary, const char *path)
{
    return rename(temporary, path) == 0;
}

void platform_remove(const char *path)
{
    unlink(path);
}
