// SPDX-License-Identifier: MIT
// The platform layer on POSIX systems.
#include "platform.h"

#include "platform_output.h"

#include <algorithm>
#include <cerrno>
#include <climits>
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

// The console's terminal opened once more, in non-blocking mode, or -1. An
// interrupted run writes the colour reset through it only if the terminal
// takes it at once: on the console's own descriptor, whose blocking mode
// is shared with the shell, a terminal stopped with Ctrl-S or one that
// nobody reads would hold the handler, and the run, for ever. Opened at
// the start, as finding the terminal's name is not async-signal-safe.
volatile std::sig_atomic_t colour_reset_descriptor = -1;

// The output whose reserved disk space an interrupt gives back, or -1.
volatile std::sig_atomic_t reserved_descriptor = -1;

// Truncating to the length it has drops the blocks past it. fstat and
// ftruncate are async-signal-safe, so that an interrupt can do it too.
void trim_to_length(int fd)
{
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        while (ftruncate(fd, st.st_size) != 0 && errno == EINTR) {
        }
}

// Async-signal-safe: a blue echo cut short must not leave the prompt blue,
// nor the output the space reserved for what was not written.
void end_interrupted_run(int signal_number)
{
    constexpr char default_colour[] = "\033[m";
    if (reserved_descriptor >= 0)
        trim_to_length(reserved_descriptor);
    if (colour_reset_descriptor >= 0) {
        ssize_t ignored = write(colour_reset_descriptor, default_colour, sizeof default_colour - 1);
        (void)ignored;
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// A terminal that cannot be opened again (another user's, reached through
// su) keeps the colour that an interrupt leaves.
int open_terminal_again(int fd)
{
    char name[PATH_MAX];
    if (!platform_is_terminal(fd) || ttyname_r(fd, name, sizeof name) != 0)
        return -1;
    return open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

void handle_interrupts()
{
    colour_reset_descriptor = open_terminal_again(console_descriptor);
    struct sigaction action = {};
    action.sa_handler = end_interrupted_run;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal that the caller ignores (nohup, a background job of a
        // script) is left ignored: the run must go on through it.
        struct sigaction before;
        if (sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal_number, &action, nullptr);
    }
}

bool is_symbolic_link(const char *name)
{
    struct stat st;
    return lstat(name, &st) == 0 && S_ISLNK(st.st_mode);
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

// False where the conversion stops, `left` bytes before the end of `text`.
bool convert_to_utf8(iconv_t converter, std::string_view text, std::string &utf8, std::size_t &left)
{
    std::string in(text);
    utf8.assign(4 * text.size(), '\0'); // no character set's character needs more
    char *from = in.data(), *to = utf8.data();
    std::size_t room = utf8.size();
    left = in.size();
    bool converted = iconv(converter, &from, &left, &to, &room) != static_cast<std::size_t>(-1);
    utf8.resize(utf8.size() - room);
    return converted;
}

// Through links, as opening it would reach it.
bool status_of(platform_file file, struct stat &st)
{
    return (file.path ? stat(file.path, &st) : fstat(file.fd, &st)) == 0;
}

bool has_no_write_permission(const struct stat &st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Whether the file at `path` may be replaced: there is none, or one that
// platform_open_output would open for writing (the reason in errno
// otherwise); its status in `old`. Asked without opening it, which file
// watchers would take for a write.
bool may_replace(const char *path, bool &exists, struct stat &old)
{
    exists = stat(path, &old) == 0;
    if (!exists)
        return errno == ENOENT;
    if (has_no_write_permission(old)) {
        errno = EACCES;
        return false;
    }
    return faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

// Owner and group as the replaced file had them where this user may give
// them: root both, another user only a group it is in (EPERM otherwise,
// and the user's own group stays). Then the permissions, which a change of
// owner may have cut; set-user-ID and set-group-ID are not passed on to a
// file that this program wrote.
void take_owner_and_mode(int fd, const struct stat &old)
{
    if (fchown(fd, old.st_uid, old.st_gid) != 0)
        static_cast<void>(fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0);
    fchmod(fd, old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
}

// mkstemp makes the file 0600; a file of its own gets the mode a new file
// would.
void give_new_file_mode(int fd)
{
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

} // namespace

// A name that exclusive creation finds taken when opening found nothing is
// a symbolic link whose target is missing, or a file made in between:
// opened without exclusion once, which creates the link's target.
int open_or_create(const char *name, bool &existed)
{
    constexpr int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    int fd = open(name, flags);
    existed = fd >= 0;
    if (fd >= 0 || errno != ENOENT)
        return fd;
    fd = open(name, flags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0 || errno != EEXIST)
        return fd;
    fd = open(name, flags | O_CREAT, 0666);
    existed = fd >= 0 && !is_symbolic_link(name);
    return fd;
}

bool is_read_only(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && has_no_write_permission(st);
}

void lock_exclusively(int fd)
{
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

bool empty_file(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && (!S_ISREG(st.st_mode) || ftruncate(fd, 0) == 0);
}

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
    std::size_t left = 0;
    bool converted = convert_to_utf8(converter, text, utf8, left);
    iconv_close(converter);
    return converted;
}

std::string platform_text_of_utf8(std::string_view utf8)
{
    std::setlocale(LC_CTYPE, "");
    const char *codeset = nl_langinfo(CODESET);
    iconv_t converter = takes_text_as_is(codeset) ? reinterpret_cast<iconv_t>(-1) : iconv_open(codeset, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::string(utf8);
    std::string in(utf8), text(4 * utf8.size(), '\0'); // no character set's character needs more
    char *from = in.data(), *to = text.data();
    std::size_t left = in.size(), room = text.size();
    while (iconv(converter, &from, &left, &to, &room) == static_cast<std::size_t>(-1) && errno == EILSEQ && room > 0) {
        *to++ = '?'; // for the whole character: its lead byte and the continuation bytes after it
        room--;
        do {
            from++;
            left--;
        } while (left > 0 && (static_cast<unsigned char>(*from) & 0xC0) == 0x80);
    }
    iconv_close(converter);
    text.resize(text.size() - room);
    return text;
}

bool platform_utf8_of(std::string_view text, platform_encoding from, std::string &utf8, std::size_t &bad_at)
{
    iconv_t converter = iconv_open("UTF-8", from == platform_encoding::utf16 ? "UTF-16" : "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        bad_at = std::string_view::npos;
        return false;
    }
    std::size_t left = 0;
    bool converted = convert_to_utf8(converter, text, utf8, left);
    iconv_close(converter);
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

bool platform_is_same_regular_file(platform_file a, platform_file b)
{
    struct stat st_a, st_b;
    return status_of(a, st_a) && status_of(b, st_b) && S_ISREG(st_a.st_mode) && S_ISREG(st_b.st_mode) &&
           st_a.st_dev == st_b.st_dev && st_a.st_ino == st_b.st_ino;
}

bool platform_is_same_file(int fd, const char *path)
{
    struct stat open_file, named;
    return fstat(fd, &open_file) == 0 && stat(path, &named) == 0 && open_file.st_dev == named.st_dev &&
           open_file.st_ino == named.st_ino;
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
    // Known before the space is, so that an interrupt in between finds it.
    reserved_descriptor = fd;
    if (size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
        return true;
    reserved_descriptor = -1;
    return false;
#else
    (void)fd;
    (void)size;
    return false;
#endif
}

void platform_release_unused_space(int fd)
{
    trim_to_length(fd);
    reserved_descriptor = -1;
}

std::vector<platform_argument> platform_arguments(int argc, char **argv)
{
    std::vector<platform_argument> args;
    for (int i = 0; i < argc; i++)
        args.push_back({argv[i], argv[i]});
    return args;
}

std::vector<std::string> platform_expand_wildcards(const std::string &operand)
{
    return {operand};
}

bool platform_is_help_request(std::string_view)
{
    return false;
}

std::string platform_error_text(int errno_value)
{
    return std::strerror(errno_value);
}

bool platform_is_special_file(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool platform_follow_links(const char *path, std::string &target)
{
    constexpr int most_links = 40; // as many as Linux follows in one name
    target = path;
    for (int links = 0; links <= most_links; links++) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true; // what is not there is made, and a name that cannot be looked at fails when it is made
        std::string link(PATH_MAX, '\0');
        ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) == link.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        link.resize(static_cast<std::size_t>(length));
        std::size_t slash = target.rfind('/');
        target = link.starts_with('/') || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
    }
    errno = ELOOP;
    return false;
}

int platform_create_beside(const char *path, std::string &temporary)
{
    bool replaces = false;
    struct stat old;
    if (!may_replace(path, replaces, old))
        return -1;
    temporary = std::string(path) + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (replaces)
        take_owner_and_mode(fd, old);
    else
        give_new_file_mode(fd);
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
