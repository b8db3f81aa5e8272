// SPDX-License-Identifier: MIT
// Helpers for the tests: scratch directories, files, Shift-JIS text, and
// running the built dotasm binary as a separate process.
#pragma once

#include "reference_converter.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A fresh directory under the system's temporary directory, removed at the end.
// The program runs in work(); its console is captured beside it, not inside.
struct scratch_dir {
    std::string root;
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir &) = delete;
    scratch_dir &operator=(const scratch_dir &) = delete;
    std::string work() const { return root + "/work"; }
    std::string in_work(std::string_view name) const { return work() + "/" + std::string(name); }
};

std::string read_file(const std::filesystem::path &path);
void write_file(const std::filesystem::path &path, std::string_view bytes);
// The names in a directory, sorted, without "." and "..".
std::vector<std::string> list_dir(const std::string &path);

// The font sources that the repository holds (cmake/font_sources.cmake):
// the sample fonts of examples/ and the fuzz seeds, absolute paths.
std::vector<std::string> repository_font_sources();
// Those of them in examples/.
std::vector<std::string> sample_fonts();

// A glyph block of ANK8H.FNT: the header text in its data line's remark,
// and the eight bytes of that line, top row first.
struct ank8h_block {
    std::string header;
    std::array<std::uint8_t, 8> rows{};
    bool operator==(const ank8h_block &) const = default;
};
// The blocks of an ANK8H.FNT, one for each line that is a data line.
std::vector<ank8h_block> blocks_of_ank8h(std::string_view output);

// `word` as one word of a POSIX shell's command line, whatever it holds.
std::string shell_quoted(std::string_view word);

// UTF-8 text as Shift-JIS (code page 932) bytes.
std::string sjis(std::string_view utf8);
// `text` from one character set into another, by iconv itself.
std::string recoded(std::string_view text, const char *from, const char *to);

// Where the program's standard output goes.
enum class console_kind {
    captured,    // a file, read back into run_result::console
    closed_pipe, // a pipe whose reading end is already closed
    full_device, // /dev/full
    closed,      // no descriptor 1 at all
    nonblocking_pipe,   // a pipe in non-blocking mode, read only after a pause
    into_output,        // ANK8H.FNT itself, as with "> ANK8H.FNT"
    appended_to_output, // ANK8H.FNT itself, as with ">> ANK8H.FNT"
    into_link_to_output, // "console.txt", which the test links to ANK8H.FNT
};

// In a child about to run a program: the C locale, whatever locale the
// tests run in, as dotfont's text follows it.
void use_c_locale();

struct run_options {
    std::vector<std::string> args;
    console_kind console = console_kind::captured;
    std::string stdin_path = "/dev/null"; // empty: no descriptor 0
    std::optional<std::string> stdin_pipe = std::nullopt; // bytes fed through a pipe instead
    std::size_t address_space = 0;          // a limit on the address space in bytes; 0: none
    std::size_t file_size = 0;              // a limit on the files written, SIGXFSZ ignored; 0: none
    bool closed_errors = false;             // no descriptor 2
    std::vector<int> ignored_signals = {};  // ignored by the caller, as nohup does
    int time_limit = 120;                   // seconds before a run that has not ended is killed
    std::string program = {};               // the binary to run; empty: dotasm
    std::vector<std::string> environment = {}; // "NAME=VALUE" to set, "NAME" to remove, after use_c_locale
    bool full_errors = false;               // descriptor 2 on /dev/full
};

struct run_result {
    int status = -1;      // the exit code, or -1 when it did not exit normally
    int signal = 0;       // the signal that ended it, if one did
    bool timed_out = false; // killed at the time limit
    double cpu_seconds = 0, wall_seconds = 0;
    std::string console;  // standard output, when captured
    std::string errors;   // standard error, which should stay empty
};

// Runs dotasm with the given arguments in dir.work().
run_result run_dotasm(const scratch_dir &dir, const run_options &options);

// What dotfont, run with `args`, wrote as text (`out` its standard output,
// `errors` its standard error) as its POSIX build writes it. A Windows
// build, run in place of the built dotfont (DOTFONT_TEXT_CRLF), ends each
// line of its text with CR LF; a file written to standard output (sheet -o
// -, import without -o) keeps its bytes.
void as_posix_text(const std::vector<std::string> &args, std::string &out, std::string &errors);

// The same in two steps, so that several runs can go on at once.
struct started_run {
    int pid = -1;
    std::string out_path, err_path;
    int console_pipe = -1; // the reading end, for a console on a pipe
    int time_limit = 0;
    std::chrono::steady_clock::time_point started;
};
started_run start_dotasm(const scratch_dir &dir, const run_options &options);
run_result finish_dotasm(started_run &run);

// Whether `condition` comes true within `seconds`, asked every millisecond.
bool comes_true(const std::function<bool()> &condition, int seconds = 10);

// What the console and ANK8H.FNT are expected to hold.
inline constexpr std::string_view banner = "Font file (8x8) --> ANK8H.FNT (for Assemble)   05.01.13 Quil.\n";
// The help screen as UTF-8, with ANK8H.FNT for the output file name.
inline constexpr std::string_view help_screen_utf8 =
    "\033[32m\n"
    "独自フォントファイルを読み出してアセンブラ用のソースファイルを出力する。\n"
    "独自フォントファイル（８×８ドット）のフォーマットは以下の通り。\n"
    "\n"
    ":30                    （←アスキーコード）\n"
    "\u3000\u3000＠＠＠\u3000\u3000\u3000; 0    （表記内容は全角文字）\n"
    "\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 1\n"
    "\u3000＠\u3000\u3000＠＠\u3000\u3000; 2\n"
    "\u3000＠\u3000＠\u3000＠\u3000\u3000; 3\n"
    "\u3000＠＠\u3000\u3000＠\u3000\u3000; 4\n"
    "\u3000＠\u3000\u3000\u3000＠\u3000\u3000; 5\n"
    "\u3000\u3000＠＠＠\u3000\u3000\u3000; 6\n"
    "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000; 7\n"
    "\n"
    "使い方：\u3000A>\033[mDOTASM  ANK5FONT.MAP\n\033[32m"
    "\n"
    "\u3000\u3000この例だと\u3000フォントファイル「 ANK5FONT.MAP 」を読み出して、アセンブラの\n"
    "\u3000\u3000ソースファイルへ変更し、「 ANK8H.FNT 」として出力する。\n"
    "\u3000\u3000注：出力ファイル名は  ANK8H.FNT  固定\n"
    "\033[m\n";
// Two lists of lines, one after the other.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b);
// The echo of each line as read: blue, then back to the default colour.
std::string echo(const std::vector<std::string> &lines);
// A row drawn with '#' for '＠' and '.' for a full-width space.
std::string cells(std::string_view pattern);
// One glyph block, before the DOS line ends: rows and header as quoted,
// each with the line end that the output gives it.
std::string block(const std::vector<std::string> &rows, std::string_view bytes, std::string_view header);

// How a terminal can stall a run: stopped, as after Ctrl-S, or full, with
// nobody reading it.
enum class terminal_stall { none, stopped, full };

// A signal sent to the program once the screen has shown `after_bytes`. A
// stalled terminal is never read again: stopped after those bytes, or full
// when the program sleeps on it.
struct interruption {
    int signal = 0;
    std::size_t after_bytes = 0;
    terminal_stall stall = terminal_stall::none;
};

// The locale variables of a run on a terminal; those left null are unset.
struct locale_variables {
    const char *lang = nullptr, *lc_ctype = nullptr, *lc_all = nullptr;
};

// Runs dotasm in dir.work() with its standard output on a pseudo-terminal
// that passes bytes unchanged, under the given locale; returns the screen
// bytes. A run still going `time_limit` seconds after the signal is killed.
run_result run_dotasm_on_terminal(const scratch_dir &dir, const std::vector<std::string> &args,
                                  locale_variables locale, interruption interrupt = {}, int time_limit = 120);
// The same for another program, `program` its binary, with COLUMNS unset
// and the window `columns` wide (0: the pseudo-terminal's own width).
run_result run_on_terminal(const scratch_dir &dir, const std::string &program, const std::vector<std::string> &args,
                           const char *lang, interruption interrupt = {}, unsigned short columns = 0);

// A red message line.
std::string message(std::string_view text);

// The digit zero of the help screen as a font source: its lines as read,
// the file with CR LF, and the block it gives.
extern const std::vector<std::string> zero_lines;
extern const std::string zero_source;
extern const std::string zero_block;
