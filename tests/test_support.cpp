#include "test_support.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

scratch_dir::scratch_dir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dotasm-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    root = pattern;
    std::filesystem::create_directory(work());
}

scratch_dir::~scratch_dir()
{
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> list_dir(const std::string &path)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string sjis(std::string_view utf8)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    std::string in(utf8), out(utf8.size() * 2 + 1, '\0');
    char *src = in.data(), *dst = out.data();
    std::size_t src_left = in.size(), dst_left = out.size();
    std::size_t done = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        std::abort();
    out.resize(out.size() - dst_left);
    return out;
}

namespace {

// Points descriptor `target` at `path`.
void redirect(int target, const char *path, int flags)
{
    int fd = open(path, flags, 0666);
    if (fd < 0)
        _exit(126);
    dup2(fd, target);
    close(fd);
}

void set_up_console(console_kind kind, const std::string &capture)
{
    switch (kind) {
    case console_kind::captured:
        redirect(STDOUT_FILENO, capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
        break;
    case console_kind::closed_pipe: {
        int fds[2];
        if (pipe(fds) != 0)
            _exit(126);
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        break;
    }
    case console_kind::full_device:
        redirect(STDOUT_FILENO, "/dev/full", O_WRONLY);
        break;
    case console_kind::closed:
        close(STDOUT_FILENO);
        break;
    }
}

// The argument vector of a dotasm run; `text` owns the strings.
struct argument_vector {
    std::vector<std::string> text;
    std::vector<char *> pointers;
    explicit argument_vector(const std::vector<std::string> &args) : text{"dotasm"}
    {
        text.insert(text.end(), args.begin(), args.end());
        for (std::string &arg : text)
            pointers.push_back(arg.data());
        pointers.push_back(nullptr);
    }
};

int exit_code(pid_t pid)
{
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

void set_up_input(const run_options &options, const int (&pipe_fds)[2])
{
    if (options.stdin_pipe) {
        dup2(pipe_fds[0], STDIN_FILENO);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
    } else if (options.stdin_path.empty()) {
        close(STDIN_FILENO);
    } else {
        redirect(STDIN_FILENO, options.stdin_path.c_str(), O_RDONLY);
    }
}

void limit_address_space(std::size_t bytes)
{
    rlimit limit{bytes, bytes};
    if (bytes > 0 && setrlimit(RLIMIT_AS, &limit) != 0)
        _exit(126);
}

// Writes the bytes into the pipe and closes it, so that the reader sees its end.
void feed_pipe(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    close(fd);
}

} // namespace

run_result run_dotasm(const scratch_dir &dir, const run_options &options)
{
    std::string out_path = dir.root + "/stdout", err_path = dir.root + "/stderr";
    argument_vector argv(options.args);
    int pipe_fds[2] = {-1, -1};
    if (options.stdin_pipe && pipe(pipe_fds) != 0)
        std::abort();
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.work().c_str()) != 0)
            _exit(126);
        set_up_input(options, pipe_fds);
        redirect(STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
        set_up_console(options.console, out_path);
        limit_address_space(options.address_space);
        execv(DOTASM_BINARY, argv.pointers.data());
        _exit(127);
    }
    if (options.stdin_pipe) {
        close(pipe_fds[0]);
        feed_pipe(pipe_fds[1], *options.stdin_pipe);
    }
    run_result result;
    result.status = exit_code(pid);
    result.console = read_file(out_path);
    result.errors = read_file(err_path);
    std::filesystem::remove(out_path);
    std::filesystem::remove(err_path);
    return result;
}

run_result run_dotasm_on_terminal(const scratch_dir &dir, const std::vector<std::string> &args,
                                  const char *lang)
{
    argument_vector argv(args);
    termios raw{};
    cfmakeraw(&raw);
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, &raw, nullptr);
    if (pid == 0) {
        if (chdir(dir.work().c_str()) != 0)
            _exit(126);
        unsetenv("LC_ALL");
        unsetenv("LC_CTYPE");
        setenv("LANG", lang, 1);
        execv(DOTASM_BINARY, argv.pointers.data());
        _exit(127);
    }
    run_result result;
    char buf[4096];
    for (ssize_t n; (n = read(master, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break; // EIO: the program has closed the terminal
        result.console.append(buf, static_cast<std::size_t>(n));
    }
    close(master);
    result.status = exit_code(pid);
    return result;
}
