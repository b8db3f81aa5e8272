// SPDX-License-Identifier: MIT
// Misbehaving descriptors made of pipes, sockets and files.
#include "descriptor_doubles.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Whether `fd` has something to read within a short wait, so that a
// thread waiting for it can look at its stop flag now and then.
bool readable_soon(int fd)
{
    pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, 20) > 0;
}

std::size_t bytes_in_pipe(int fd)
{
    int n = 0;
    return ioctl(fd, FIONREAD, &n) == 0 ? static_cast<std::size_t>(n) : 0;
}

} // namespace

trickling_source::trickling_source(std::string bytes, std::size_t per_read)
{
    int ends[2];
    if (pipe(ends) != 0)
        std::abort();
    fd = ends[0];
    write_end = ends[1];
    per_read = std::min<std::size_t>(per_read, PIPE_BUF); // a larger write could be read in part
    // A write waits for an empty pipe: the reader holds the pipe while it
    // reads, so the pipe is empty only once a read has returned.
    feeder = std::thread([this, bytes = std::move(bytes), per_read] {
        sigset_t pipe_signal; // a reader that closed early fails the write, not the process
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
        for (std::size_t at = 0; at < bytes.size() && !stop;) {
            if (bytes_in_pipe(write_end) > 0) {
                std::this_thread::yield();
                continue;
            }
            ssize_t n = write(write_end, bytes.data() + at, std::min(per_read, bytes.size() - at));
            if (n <= 0)
                break; // the reader is gone
            at += static_cast<std::size_t>(n);
            given = at;
        }
        close(write_end);
    });
}

trickling_source::~trickling_source()
{
    stop = true;
    feeder.join();
}

failing_source::failing_source(std::string_view bytes)
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        std::abort();
    fd = ends[0];
    // Closing a socket with bytes unread in it resets the connection; the
    // peer reads what was sent before, then gets the error.
    if (write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        write(fd, "u", 1) != 1)
        std::abort();
    close(ends[1]);
}

draining_sink::draining_sink()
{
    int ends[2];
    if (pipe(ends) != 0)
        std::abort();
    read_end = ends[0];
    fd = ends[1];
    fcntl(fd, F_SETPIPE_SZ, 4096);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    drainer = std::thread([this] {
        char chunk[512];
        while (!stop) {
            if (!readable_soon(read_end))
                continue;
            ssize_t n = read(read_end, chunk, sizeof chunk);
            if (n <= 0)
                break; // the writing end is closed
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
    });
}

draining_sink::~draining_sink()
{
    stop = true;
    if (drainer.joinable())
        drainer.join();
    close(read_end);
}

std::string draining_sink::received()
{
    drainer.join();
    return bytes;
}

size_limited_file::size_limited_file(std::size_t fail_at)
{
    const char *tmp = std::getenv("TMPDIR");
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/size_limited_XXXXXX";
    fd = mkstemp(path.data());
    if (fd < 0)
        std::abort();
    // Without a handler the signal that a write past the limit raises
    // would end the process; ignored, the write fails instead.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &saved_action);
    getrlimit(RLIMIT_FSIZE, &saved_limit);
    rlimit limit = saved_limit;
    limit.rlim_cur = static_cast<rlim_t>(fail_at);
    setrlimit(RLIMIT_FSIZE, &limit);
}

size_limited_file::~size_limited_file()
{
    setrlimit(RLIMIT_FSIZE, &saved_limit);
    sigaction(SIGXFSZ, &saved_action, nullptr);
    unlink(path.c_str());
}

std::string size_limited_file::written() const
{
    std::string bytes;
    int in = open(path.c_str(), O_RDONLY);
    char chunk[4096];
    for (ssize_t n; in >= 0 && (n = read(in, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<std::size_t>(n));
    if (in >= 0)
        close(in);
    return bytes;
}
