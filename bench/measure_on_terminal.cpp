// SPDX-License-Identifier: MIT
// Runs one command with its standard output on a pseudo-terminal, whose
// screen bytes it reads and drops as a terminal emulator would take them,
// and prints the command's wall-clock time in seconds and the number of
// reads the screen took:
//   measure_on_terminal COMMAND [ARG...]
#include <chrono>
#include <cstdio>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: measure_on_terminal COMMAND [ARG...]\n");
        return 2;
    }
    termios raw{};
    cfmakeraw(&raw);
    int master = -1;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = forkpty(&master, nullptr, &raw, nullptr);
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    if (pid < 0)
        return 2;
    long reads = 0;
    char buf[65536];
    while (read(master, buf, sizeof buf) > 0) // EIO once the command has ended
        reads++;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return 2;
    std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    std::printf("%.6f %ld\n", wall.count(), reads);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
