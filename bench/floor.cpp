// SPDX-License-Identifier: MIT
// The floors of a conversion: what any program that reads the font source
// and writes ANK8H.FNT and the echo cannot avoid doing. Both read the
// source in 128 KiB reads and write as many bytes as dotasm writes to
// ANK8H.FNT and to the console, in whole 128 KiB writes (the last one
// shorter) spread over the input as dotasm spreads them, and do nothing
// else. The loose floor writes the echo wherever the console is; the
// tight one, as dotasm does, reserves ANK8H.FNT's space first and writes
// no echo to the null device. The benchmark measures dotasm against both.
//   floor [--tight] SOURCE OUTPUT_BYTES ECHO_BYTES
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t chunk = 128 * 1024;

struct stream {
    int fd;
    unsigned long long total, done = 0;
};

bool write_all(int fd, const char *bytes, std::size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, bytes, n);
        if (w <= 0)
            return false;
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Writes whole chunks up to the share of the total that `fraction` is due;
// at the end (fraction 1) the rest as well.
bool catch_up(stream &s, const std::vector<char> &bytes, double fraction)
{
    auto due = static_cast<unsigned long long>(static_cast<double>(s.total) * fraction);
    for (; s.done + chunk <= due; s.done += chunk)
        if (!write_all(s.fd, bytes.data(), chunk))
            return false;
    if (fraction >= 1 && s.done < s.total) {
        if (!write_all(s.fd, bytes.data(), s.total - s.done))
            return false;
        s.done = s.total;
    }
    return true;
}

bool is_null_device(int fd)
{
    struct stat open_file, null_device;
    return fstat(fd, &open_file) == 0 && S_ISCHR(open_file.st_mode) && stat("/dev/null", &null_device) == 0 &&
           open_file.st_rdev == null_device.st_rdev;
}

} // namespace

int main(int argc, char **argv)
{
    bool tight = argc == 5 && std::strcmp(argv[1], "--tight") == 0;
    if (argc != 4 + tight) {
        std::fprintf(stderr, "usage: floor [--tight] SOURCE OUTPUT_BYTES ECHO_BYTES\n");
        return 2;
    }
    char **args = argv + tight;
    int in = open(args[1], O_RDONLY);
    int out = open("ANK8H.FNT", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    struct stat st;
    if (in < 0 || out < 0 || fstat(in, &st) != 0)
        return 1;
    stream output{out, std::strtoull(args[2], nullptr, 10)};
    stream echo{STDOUT_FILENO, std::strtoull(args[3], nullptr, 10)};
    if (tight) {
        if (is_null_device(STDOUT_FILENO))
            echo.total = 0;
        if (output.total > 0 && fallocate(out, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(output.total)) != 0)
            return 1;
    }
    std::vector<char> bytes(chunk, 'x');
    double size = st.st_size > 0 ? static_cast<double>(st.st_size) : 1;
    unsigned long long read_total = 0;
    for (ssize_t n; (n = read(in, bytes.data(), chunk)) > 0;) {
        read_total += static_cast<unsigned long long>(n);
        if (!catch_up(output, bytes, static_cast<double>(read_total) / size) ||
            !catch_up(echo, bytes, static_cast<double>(read_total) / size))
            return 1;
    }
    return catch_up(output, bytes, 1) && catch_up(echo, bytes, 1) && close(out) == 0 ? 0 : 1;
}
