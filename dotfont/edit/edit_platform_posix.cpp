// SPDX-License-Identifier: MIT
// The editor's needs on POSIX systems: getrandom, xdg-open, sigtimedwait.
#include "edit/edit_platform.h"

#include "text/translation.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/random.h>
#include <unistd.h>

extern char **environ;

namespace {

sigset_t stop_signals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

bool system_random(unsigned char *bytes, std::size_t count)
{
    while (count > 0) {
        ssize_t got = getrandom(bytes, count, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

bool open_in_browser(const std::string &url, std::string &error)
{
    std::string program = "xdg-open";
    std::array<char *, 3> argv = {program.data(), const_cast<char *>(url.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The browser's own messages are not the editor's.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    int status = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (status != 0)
        error = format_text(_("cannot run xdg-open: %s"), {std::strerror(status)});
    return status == 0;
}

void hold_stop_signals()
{
    sigset_t set = stop_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // xdg-open ends soon; nobody waits for it.
    std::signal(SIGCHLD, SIG_IGN);
}

// cpp-httplib's own choice, SO_REUSEPORT, would let another program of the
// same user listen on the port and take the page's requests; without it
// the port is still free again at once after a run.
int listening_option()
{
    return SO_REUSEADDR;
}

void wait_for_stop(const std::function<bool()> &asked)
{
    sigset_t set = stop_signals();
    constexpr timespec poll = {0, 100'000'000};
    while (!asked()) {
        int signal = sigtimedwait(&set, nullptr, &poll);
        if (signal == SIGINT || signal == SIGTERM)
            return;
    }
}
