// SPDX-License-Identifier: MIT
// dotasm: converts an 8x8 font source into assembler source in ANK8H.FNT.
//
// The run: banner; help screen unless exactly one argument names the font
// source; open the input, then the output; the reading loop; the end marker;
// close both. Every message goes to standard output.
#include "console.h"
#include "dos_input.h"
#include "dos_output.h"
#include "font_reader.h"
#include "glyph_writer.h"
#include "help_text.h"
#include "platform.h"

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// The name of the output file: the assembler source that the run writes.
const char src_file[10] = "ANK8H.FNT";

constexpr dos_format banner = "Font file (8x8) --> %s (for Assemble)   05.01.13 Quil.\n";
constexpr dos_format msg_not_found = "\033[31mfile not found %s\033[m\n";
constexpr dos_format msg_not_open = "\033[31mfile not open %s\033[m\n";
constexpr dos_format msg_same_file = "\033[31minput and output are both %s\033[m\n";
constexpr dos_format msg_console_is_output = "\033[31mconsole and output are both %s\033[m\n";
constexpr dos_format msg_read_error = "\033[31mfile read error %s\033[m\n";
constexpr dos_format msg_write_error = "\033[31mfile write error %s\033[m\n";
constexpr dos_format msg_no_memory = "\033[31mnot enough memory\033[m\n";

constexpr int exit_converted = 0;
constexpr int exit_help = 1;
constexpr int exit_failed = 255;

// The streams that must be flushed when memory runs out.
dos_output *open_console = nullptr;
dos_output *open_output = nullptr;

// A console on a terminal is written when the run would wait, for the
// input, for the output's lock or for a device to open, or when its
// buffer is full, instead of a write for every line: the echo of a font
// then takes a few writes instead of one for every line, and nothing
// printed waits unseen while the run does.
bool console_on_terminal = false;

void show_before_waiting(dos_output &console)
{
    if (console_on_terminal)
        dos_flush(console);
}

// The same before each read of the input, which may wait for the terminal.
void show_console_before_reading(void *console)
{
    dos_flush(*static_cast<dos_output *>(console));
}

// The one place where a failed allocation ends up: what was written so far
// is kept without the space reserved past it, the console says why the run
// ends, and nothing is thrown. The exit handlers run, so that a console
// whose mode was changed is restored.
[[noreturn]] void out_of_memory()
{
    if (open_output) {
        dos_flush(*open_output);
        platform_release_unused_space(open_output->sink.fd);
    }
    if (open_console) {
        dos_print(*open_console, msg_no_memory);
        dos_close(*open_console);
    }
    std::exit(exit_failed);
}

// ANK8H.FNT of a usual font is about 1.52 times its source; reserving a
// little more, trimmed at the end, lets the file system find the room once
// instead of at every write.
bool reserve_output_space(int input_fd, int output_fd)
{
    long long input_size = platform_stored_size(input_fd);
    return input_size > 0 && platform_reserve_space(output_fd, input_size + input_size / 2 + input_size / 16);
}

int convert(int input_fd, int output_fd, const platform_argument &font_file, dos_output &console)
{
    dos_input fp_i;
    dos_output fp_o;
    dos_open(fp_i, descriptor_source(input_fd));
    if (console_on_terminal) {
        fp_i.before_read = show_console_before_reading;
        fp_i.before_read_context = &console;
    }
    dos_open(fp_o, descriptor_sink(output_fd), platform_is_terminal(output_fd));
    bool reserved = reserve_output_space(input_fd, output_fd);
    open_output = &fp_o;
    font_result result = read_font(fp_i, fp_o, console);
    if (result == font_result::end_of_input)
        write_end_marker(fp_o);
    dos_close(fp_i);
    if (reserved) { // also after a read or write error
        dos_flush(fp_o);
        platform_release_unused_space(output_fd);
    }
    bool written = dos_close(fp_o);
    open_output = nullptr;
    if (result == font_result::read_error) {
        dos_print_name(console, msg_read_error, font_file.shown);
        return exit_failed;
    }
    if (!written) {
        dos_print(console, msg_write_error, src_file);
        return exit_failed;
    }
    return exit_converted;
}

int run(const std::vector<platform_argument> &args, dos_output &console)
{
    dos_print(console, banner, src_file);
    show_before_waiting(console);
    if (args.size() != 2) {
        print_help(console, src_file);
        return exit_help;
    }
    const platform_argument &font_file = args[1];
    int input_fd = platform_open_font_source(font_file.path.c_str());
    if (input_fd < 0) {
        dos_print_name(console, msg_not_found, font_file.shown);
        return exit_failed;
    }
    if (platform_is_same_file(input_fd, src_file)) {
        dos_print(console, msg_same_file, src_file);
        return exit_failed;
    }
    if (platform_is_same_file(console_descriptor, src_file)) {
        dos_print(console, msg_console_is_output, src_file);
        return exit_failed;
    }
    int output_fd = platform_open_output(src_file);
    if (output_fd < 0) {
        dos_print(console, msg_not_open, src_file);
        return exit_failed;
    }
    return convert(input_fd, output_fd, font_file, console);
}

} // namespace

int main(int argc, char **argv)
{
    std::set_new_handler(out_of_memory);
    platform_start();
    dos_output console;
    console_converter terminal;
    console_on_terminal = platform_is_terminal(console_descriptor);
    dos_open(console, console_sink(terminal, console_descriptor));
    // Nothing on /dev/null needs building: the echo is a good part of a
    // conversion's work.
    console.discards = platform_is_null_device(console_descriptor);
    open_console = &console;
    int status = run(platform_arguments(argc, argv), console);
    dos_close(console);
    return status;
}
