#include "test_support.h"

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iconv.h>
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

void set_up_console(console_kind kind, const std::string &capture, int console_pipe)
{
    switch (kind) {
    case console_kind::nonblocking_pipe:
        dup2(console_pipe, STDOUT_FILENO);
        close(console_pipe);
        break;
    case console_kind::into_output:
        redirect(STDOUT_FILENO, "ANK8H.FNT", O_WRONLY | O_CREAT | O_TRUNC);
        break;
    case console_kind::appended_to_output:
        redirect(STDOUT_FILENO, "ANK8H.FNT", O_WRONLY | O_CREAT | O_APPEND);
        break;
    case console_kind::into_link_to_output:
        redirect(STDOUT_FILENO, "console.txt", O_WRONLY | O_CREAT | O_TRUNC);
        break;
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

void wait_for(pid_t pid, run_result &result)
{
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
}

// The writing end of a pipe in non-blocking mode, which the program shares.
int nonblocking_pipe(int &reading_end)
{
    int fds[2];
    if (pipe(fds) != 0 || fcntl(fds[1], F_SETFL, O_NONBLOCK) != 0)
        std::abort();
    reading_end = fds[0];
    return fds[1];
}

std::string read_all(int fd)
{
    std::string bytes;
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break; // EIO on a terminal: the program has closed it
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    return bytes;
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

void set_environment(const std::vector<std::string> &environment)
{
    for (const std::string &variable : environment) {
        std::size_t equals = variable.find('=');
        if (equals == std::string::npos)
            unsetenv(variable.c_str());
        else
            setenv(variable.substr(0, equals).c_str(), variable.c_str() + equals + 1, 1);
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

started_run start_dotasm(const scratch_dir &dir, const run_options &options)
{
    static int runs = 0;
    started_run run;
    std::string tag = std::to_string(runs++);
    run.out_path = dir.root + "/stdout." + tag;
    run.err_path = dir.root + "/stderr." + tag;
    argument_vector argv(options.args);
    int pipe_fds[2] = {-1, -1};
    if (options.stdin_pipe && pipe(pipe_fds) != 0)
        std::abort();
    int console_pipe = options.console == console_kind::nonblocking_pipe ? nonblocking_pipe(run.console_pipe) : -1;
    run.pid = fork();
    if (run.pid == 0) {
        if (chdir(dir.work().c_str()) != 0)
            _exit(126);
        set_up_input(options, pipe_fds);
        redirect(STDERR_FILENO, run.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
        set_up_console(options.console, run.out_path, console_pipe);
        limit_address_space(options.address_space);
        set_environment(options.environment);
        execv(options.program.empty() ? DOTASM_BINARY : options.program.c_str(), argv.pointers.data());
        _exit(127);
    }
    if (console_pipe >= 0)
        close(console_pipe);
    if (options.stdin_pipe) {
        close(pipe_fds[0]);
        feed_pipe(pipe_fds[1], *options.stdin_pipe);
    }
    return run;
}

run_result finish_dotasm(started_run &run)
{
    run_result result;
    if (run.console_pipe >= 0) {
        usleep(200 * 1000); // the pipe fills, and the program's writes would block
        result.console = read_all(run.console_pipe);
        close(run.console_pipe);
    }
    wait_for(run.pid, result);
    if (run.console_pipe < 0)
        result.console = read_file(run.out_path);
    result.errors = read_file(run.err_path);
    std::filesystem::remove(run.out_path);
    std::filesystem::remove(run.err_path);
    return result;
}

run_result run_dotasm(const scratch_dir &dir, const run_options &options)
{
    started_run run = start_dotasm(dir, options);
    return finish_dotasm(run);
}

run_result run_dotasm_on_terminal(const scratch_dir &dir, const std::vector<std::string> &args,
                                  const char *lang, interruption interrupt)
{
    return run_on_terminal(dir, DOTASM_BINARY, args, lang, interrupt);
}

run_result run_on_terminal(const scratch_dir &dir, const std::string &program, const std::vector<std::string> &args,
                           const char *lang, interruption interrupt, unsigned short columns)
{
    argument_vector argv(args);
    termios raw{};
    cfmakeraw(&raw);
    winsize window{};
    window.ws_row = 24;
    window.ws_col = columns;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, &raw, columns ? &window : nullptr);
    if (pid == 0) {
        if (chdir(dir.work().c_str()) != 0)
            _exit(126);
        set_environment({"LC_ALL", "LC_CTYPE", "COLUMNS", "LANG=" + std::string(lang)});
        execv(program.c_str(), argv.pointers.data());
        _exit(127);
    }
    run_result result;
    if (interrupt.signal) {
        while (result.console.size() < interrupt.after_bytes) {
            char buf[4096];
            ssize_t n = read(master, buf, std::min(sizeof buf, interrupt.after_bytes - result.console.size()));
            if (n <= 0)
                break;
            result.console.append(buf, static_cast<std::size_t>(n));
        }
        kill(pid, interrupt.signal);
    }
    result.console += read_all(master);
    close(master);
    wait_for(pid, result);
    return result;
}
