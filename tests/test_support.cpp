// SPDX-License-Identifier: MIT
#include "test_support.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// Supports tests with scratch directories, small text parsers and converters, and runs of a
// program in a child process. start_dotasm forks: the child moves into dir.work(), arranges
// descriptors, limits, signals and environment, then calls execv, while the parent feeds any piped
// input. finish_dotasm later drains a console pipe, reaps the child, then reads and deletes the
// capture files, so the scratch_dir has to outlive it. Runs on a terminal go through forkpty in
// one step and share wait_for and read_all. A child whose setup fails exits with 126, one whose
// execv fails with 127.
scratch_dir::scratch_dir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dotasm-test-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so the pattern must be a writable string and holds
    // the real name afterwards.
    if (!mkdtemp(pattern.data()))
        std::abort();
    root = pattern;
    std::filesystem::create_directory(work());
}

scratch_dir::~scratch_dir()
{
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::vector<std::string> list_dir(const std::string &path)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no set order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string shell_quoted(std::string_view word)
{
    std::string quoted = "'";
    // A quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
    // opens them again: it's becomes 'it'\''s'. An empty word gives '', still one word to the
    // shell.
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<std::string> repository_font_sources()
{
    std::vector<std::string> paths;
    std::istringstream list(read_file(DOTASM_FONT_SOURCES_LIST));
    for (std::string path; std::getline(list, path);)
        if (!path.empty())
            paths.push_back(path);
    return paths;
}

std::vector<std::string> sample_fonts()
{
    std::vector<std::string> paths = repository_font_sources();
    std::erase_if(paths, [](const std::string &path) { return !path.starts_with(DOTASM_SOURCE_DIR "/examples/"); });
    return paths;
}

namespace {

// "H'0A5" and the like.
bool data_byte(std::string_view text, std::size_t at, std::uint8_t &value)
{
    // A constant takes five characters, H' and three digits. The length test comes first because
    // substr throws when `at` lies past the end.
    if (at + 5 > text.size() || text.substr(at, 2) != "H'")
        return false;
    unsigned number = 0;
    for (std::size_t i = at + 2; i < at + 5; i++) {
        char c = text[i];
        // Lower-case digits yield -1 as well, so H'0a5 is refused.
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return false;
        // For 0A5 the number goes 0, 10, then 10 * 16 + 5 = 165.
        number = number * 16 + static_cast<unsigned>(digit);
    }
    value = static_cast<std::uint8_t>(number);
    // Three digits reach 0xFFF, so H'1FF is refused here although `value` has already taken its
    // low byte; callers must look at the result first.
    return number <= 0xFF;
}

} // namespace

// A data line: at the start of a line a tab, .DATA.B, a tab, eight
// constants, a tab, "; " and the header up to its CR LF (or the end
// marker). A quoted row of the font may hold the same text further in.
std::vector<ank8h_block> blocks_of_ank8h(std::string_view output)
{
    std::vector<ank8h_block> blocks;
    constexpr std::string_view directive = "\t.DATA.B\t";
    for (std::size_t at = output.find(directive); at != std::string_view::npos; at = output.find(directive, at + 1)) {
        if (at != 0 && output[at - 1] != '\n')
            continue;
        std::size_t p = at + directive.size();
        ank8h_block block;
        bool whole = true;
        // Each constant and its separator take 6 characters: a comma after the first seven, a tab
        // after the eighth. The size test guards the look at the separator, and after eight good
        // rounds p stands on the remark.
        for (std::size_t i = 0; i < block.rows.size() && whole; i++, p += 6)
            whole = data_byte(output, p, block.rows[i]) && p + 5 < output.size() && output[p + 5] == (i < 7 ? ',' : '\t');
        if (!whole || output.substr(p, 2) != "; ")
            continue;
        // Without a CR LF the last byte of the output counts as the end marker and stays out of
        // the header.
        std::size_t end = std::min(output.find("\r\n", p), output.size() - 1);
        block.header = output.substr(p + 2, end - p - 2);
        blocks.push_back(block);
    }
    return blocks;
}

std::string recoded(std::string_view text, const char *from, const char *to)
{
    // iconv_open takes the target character set first, the reverse of this function's parameters.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        std::abort();
    // The output gets four bytes for each input byte and one more, so that it is not empty for
    // empty text. Running out of room makes iconv fail, which ends in the abort below, as does a
    // character that cannot be converted.
    std::string in(text), out(text.size() * 4 + 1, '\0');
    char *src = in.data(), *dst = out.data();
    std::size_t src_left = in.size(), dst_left = out.size();
    std::size_t done = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        std::abort();
    // iconv has counted dst_left down by what it wrote; the rest is unused filling.
    out.resize(out.size() - dst_left);
    return out;
}

std::string sjis(std::string_view utf8)
{
    return recoded(utf8, "UTF-8", "CP932");
}

namespace {

// Points descriptor `target` at `path`.
void redirect(int target, const char *path, int flags)
{
    // `target` has to be open on entry: open takes the lowest free number, and if that were
    // `target` itself, the close below would shut it again.
    int fd = open(path, flags, 0666);
    // _exit leaves out the exit handlers and stdio buffers that the child inherited from the test
    // process.
    if (fd < 0)
        _exit(126);
    dup2(fd, target);
    close(fd);
}

// Runs in the child after its chdir, so the relative names below lie in the work directory.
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
        // With no reader left, the program's write raises SIGPIPE, or fails with EPIPE where that
        // signal is ignored.
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        break;
    }
    case console_kind::full_device:
        // Opening this device works, but a write to it fails with ENOSPC.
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
    // These point into `text`, which must not change once they are taken; a copy of the struct
    // would still point into the original's strings.
    std::vector<char *> pointers;
    explicit argument_vector(const std::vector<std::string> &args) : text{"dotasm"}
    {
        text.insert(text.end(), args.begin(), args.end());
        for (std::string &arg : text)
            pointers.push_back(arg.data());
        // execv finds the end of the arguments by this null pointer.
        pointers.push_back(nullptr);
    }
};

using std::chrono::steady_clock;

double seconds(timeval time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Waits for the run to end; one still going at the deadline is killed, so
// that a hang fails the test instead of holding it.
void wait_for(pid_t pid, steady_clock::time_point started, steady_clock::time_point deadline, run_result &result)
{
    int wstatus = 0;
    rusage usage{};
    // wait4 returns 0 while the child runs, and on its end gives the CPU times of this one child.
    // After a kill the loop goes on until the child is reaped; timed_out keeps the signal from
    // being sent twice.
    while (wait4(pid, &wstatus, WNOHANG, &usage) == 0) {
        if (!result.timed_out && steady_clock::now() >= deadline) {
            result.timed_out = true;
            kill(pid, SIGKILL);
        }
        usleep(1000);
    }
    result.wall_seconds = std::chrono::duration<double>(steady_clock::now() - started).count();
    result.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // A run killed at the deadline thus has status -1 and signal 9.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
}

// The writing end of a pipe in non-blocking mode, which the program shares.
int nonblocking_pipe(int &reading_end)
{
    int fds[2];
    // The flag belongs to the open file description, so it survives both the fork and the dup2 in
    // set_up_console.
    if (pipe(fds) != 0 || fcntl(fds[1], F_SETFL, O_NONBLOCK) != 0)
        std::abort();
    reading_end = fds[0];
    return fds[1];
}

// Reads until the program closes its end, or until the deadline.
std::string read_all(int fd, steady_clock::time_point deadline)
{
    std::string bytes;
    char buf[65536];
    for (;;) {
        // Worked out anew each round, so neither arriving data nor an interrupted call moves the
        // deadline.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
        pollfd readable = {fd, POLLIN, 0};
        // With no time left poll is skipped, as a negative timeout would make it wait without
        // limit.
        int ready = left.count() > 0 ? poll(&readable, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // EIO on a terminal: the program has closed it
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    return bytes;
}

void set_up_input(const run_options &options, const int (&pipe_fds)[2])
{
    // Piped input takes precedence over stdin_path. The child must drop its copy of the writing
    // end too, or the program would never see the end of its input.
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

} // namespace

void use_c_locale()
{
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG", "LANGUAGE"})
        unsetenv(variable);
}

namespace {

void set_environment(const std::vector<std::string> &environment)
{
    for (const std::string &variable : environment) {
        std::size_t equals = variable.find('=');
        // A bare NAME is removed, while "NAME=" sets an empty value; only the first '=' divides,
        // so a value may hold more of them.
        if (equals == std::string::npos)
            unsetenv(variable.c_str());
        else
            setenv(variable.substr(0, equals).c_str(), variable.c_str() + equals + 1, 1);
    }
}

void limit(int resource, std::size_t bytes)
{
    // Lowering the hard limit along with the soft one keeps an unprivileged program from raising
    // it again.
    rlimit most{bytes, bytes};
    if (bytes > 0 && setrlimit(resource, &most) != 0)
        _exit(126);
}

// A write past the file size limit then fails instead of ending the run.
void limit_file_size(std::size_t bytes)
{
    // An ignored signal stays ignored across execv, so the program meets EFBIG from its write.
    if (bytes > 0)
        std::signal(SIGXFSZ, SIG_IGN);
    limit(RLIMIT_FSIZE, bytes);
}

// Writes the bytes into the pipe and closes it, so that the reader sees its end.
void feed_pipe(int fd, std::string_view bytes)
{
    // A write may take only part of the bytes, and blocks while the pipe is full, so the reader
    // must already be running.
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
    // Gives each run its own capture files, stdout.0, stdout.1 and so on, so that runs under way
    // together in one directory do not mix.
    static int runs = 0;
    started_run run;
    std::string tag = std::to_string(runs++);
    run.out_path = dir.root + "/stdout." + tag;
    run.err_path = dir.root + "/stderr." + tag;
    run.time_limit = options.time_limit;
    run.started = steady_clock::now();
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
        // Done even if descriptor 2 is then closed or sent elsewhere, because finish_dotasm reads
        // err_path in every case.
        redirect(STDERR_FILENO, run.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
        if (options.closed_errors)
            close(STDERR_FILENO);
        else if (options.full_errors)
            redirect(STDERR_FILENO, "/dev/full", O_WRONLY);
        set_up_console(options.console, run.out_path, console_pipe);
        limit(RLIMIT_AS, options.address_space);
        limit_file_size(options.file_size);
        for (int signal_number : options.ignored_signals)
            signal(signal_number, SIG_IGN);
        // Comes before set_environment, so that a test can still choose a locale of its own.
        use_c_locale();
        set_environment(options.environment);
        execv(options.program.empty() ? DOTASM_BINARY : options.program.c_str(), argv.pointers.data());
        _exit(127);
    }
    // While the parent held this writing end, read_all would not see the end of the pipe.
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
    // Counted from the start of the run, not from this call, so runs started together and finished
    // in turn each keep their own limit.
    const auto deadline = run.started + std::chrono::seconds(run.time_limit);
    if (run.console_pipe >= 0) {
        usleep(200 * 1000); // the pipe fills, and the program's writes would block
        // Drained before the wait, since a program with output left may not end while the pipe is
        // full.
        result.console = read_all(run.console_pipe, deadline);
        close(run.console_pipe);
    }
    wait_for(run.pid, run.started, deadline, result);
    if (run.console_pipe < 0)
        result.console = read_file(run.out_path);
    result.errors = read_file(run.err_path);
    std::filesystem::remove(run.out_path);
    std::filesystem::remove(run.err_path);
    return result;
}

bool comes_true(const std::function<bool()> &condition, int seconds)
{
    const auto deadline = steady_clock::now() + std::chrono::seconds(seconds);
    // The condition is asked at least once, even when `seconds` is 0.
    while (!condition()) {
        if (steady_clock::now() >= deadline)
            return false;
        usleep(1000);
    }
    return true;
}

run_result run_dotasm(const scratch_dir &dir, const run_options &options)
{
    started_run run = start_dotasm(dir, options);
    run_result result = finish_dotasm(run);
#ifdef DOTFONT_BINARY
    if (options.program == DOTFONT_BINARY)
        as_posix_text(options.args, result.console, result.errors);
#endif
    return result;
}

namespace {

[[maybe_unused]] std::string without_cr_before_lf(std::string_view text)
{
    std::string out;
    // Drops a CR just before an LF and keeps any other: "a\r\r\n" becomes "a\r\n", and a CR at the
    // very end stays.
    for (std::size_t i = 0; i < text.size(); i++)
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n')
            out += text[i];
    return out;
}

[[maybe_unused]] bool writes_file_to_standard_output(const std::vector<std::string> &args)
{
    auto has = [&args](std::string_view word) { return std::find(args.begin(), args.end(), word) != args.end(); };
    if (args.empty() || has("--help"))
        return false;
    // An import counts as writing to standard output unless some form of the option names a file:
    // "-o", "-oNAME" or "--output...".
    if (args[0] == "import")
        return !has("-o") && std::none_of(args.begin(), args.end(), [](const std::string &arg) {
            return arg.starts_with("--output") || (arg.starts_with("-o") && arg.size() > 2);
        });
    auto output = std::find(args.begin(), args.end(), "-o");
    // A sheet is the other way round: it must ask for "-" outright, as in sheet -o -. The test
    // against end() covers an "-o" with nothing after it.
    return args[0] == "sheet" && ((output != args.end() && output + 1 != args.end() && output[1] == "-") ||
                                  has("-o-") || has("--output=-"));
}

} // namespace

void as_posix_text([[maybe_unused]] const std::vector<std::string> &args, [[maybe_unused]] std::string &out,
                   [[maybe_unused]] std::string &errors)
{
#ifdef DOTFONT_TEXT_CRLF
    errors = without_cr_before_lf(errors);
    if (!writes_file_to_standard_output(args))
        out = without_cr_before_lf(out);
#endif
}

namespace {

void set_locale_variable(const char *name, const char *value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// Stops the terminal's output as Ctrl-S would, from its own side.
void stop_output(int master)
{
    // O_NOCTTY keeps the test process from taking this as its controlling terminal.
    int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (terminal < 0 || tcflow(terminal, TCOOFF) != 0)
        std::abort();
    close(terminal);
}

// Whether the process sleeps, as "S" in its /proc/PID/stat: "1234 (dotasm) S ...".
bool sleeps(pid_t pid)
{
    const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    // The name may hold parentheses itself, so the last one marks its end.
    std::size_t name_end = stat.rfind(')');
    return name_end != std::string::npos && stat.compare(name_end, 3, ") S") == 0;
}

// Leaves the terminal stalled as asked; false when it did not come to that.
bool stall(terminal_stall kind, int master, pid_t pid)
{
    if (kind == terminal_stall::stopped)
        stop_output(master);
    // Only a full terminal needs a wait: with nobody reading, the program ends up asleep in its
    // write. The other kinds are ready at once.
    return kind != terminal_stall::full || comes_true([pid] { return sleeps(pid); });
}

run_result run_program_on_terminal(const scratch_dir &dir, const std::string &program,
                                   const std::vector<std::string> &args, locale_variables locale,
                                   interruption interrupt, int time_limit, unsigned short columns)
{
    argument_vector argv(args);
    termios raw{};
    // Raw mode turns off output processing, so an LF reaches the master without a CR added.
    cfmakeraw(&raw);
    winsize window{};
    window.ws_row = 24;
    window.ws_col = columns;
    int master = -1;
    const auto started = steady_clock::now();
    // The child has the terminal on descriptors 0, 1 and 2, so its error text arrives in
    // result.console and result.errors stays empty.
    pid_t pid = forkpty(&master, nullptr, &raw, columns ? &window : nullptr);
    if (pid == 0) {
        if (chdir(dir.work().c_str()) != 0)
            _exit(126);
        set_locale_variable("LC_ALL", locale.lc_all);
        set_locale_variable("LC_CTYPE", locale.lc_ctype);
        set_locale_variable("LANG", locale.lang);
        unsetenv("COLUMNS");
        execv(program.c_str(), argv.pointers.data());
        _exit(127);
    }
    run_result result;
    if (interrupt.signal) {
        // Bytes that never come, held back by the program, end the wait
        // at the time limit: the signal goes all the same.
        pollfd readable = {master, POLLIN, 0};
        while (result.console.size() < interrupt.after_bytes && poll(&readable, 1, 1000 * time_limit) > 0) {
            char buf[4096];
            // Reads no further than the threshold: for 5000 bytes at most 4096, then the 904 left.
            // Anything beyond stays in the terminal, where it can help to fill it.
            ssize_t n = read(master, buf, std::min(sizeof buf, interrupt.after_bytes - result.console.size()));
            if (n <= 0)
                break;
            result.console.append(buf, static_cast<std::size_t>(n));
        }
        if (!stall(interrupt.stall, master, pid))
            std::abort();
        kill(pid, interrupt.signal);
    }
    // The limit starts anew after the signal, while wall_seconds still counts from `started`.
    const auto deadline = steady_clock::now() + std::chrono::seconds(time_limit);
    // Reading a stalled terminal would make room and let the program go on.
    if (interrupt.stall == terminal_stall::none)
        result.console += read_all(master, deadline);
    wait_for(pid, started, deadline, result);
    // Closed after the program has ended, as closing the master earlier would hang up its
    // terminal.
    close(master);
    return result;
}

} // namespace

run_result run_dotasm_on_terminal(const scratch_dir &dir, const std::vector<std::string> &args,
                                  locale_variables locale, interruption interrupt, int time_limit)
{
    return run_program_on_terminal(dir, DOTASM_BINARY, args, locale, interrupt, time_limit, 0);
}

run_result run_on_terminal(const scratch_dir &dir, const std::string &program, const std::vector<std::string> &args,
                           const char *lang, interruption interrupt, unsigned short columns)
{
    // The locale variables not named here stay null, so the child runs with them unset.
    return run_program_on_terminal(dir, program, args, {.lang = lang}, interrupt, 120, columns);
}
