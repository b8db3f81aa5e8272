// dotasm: converts an 8x8 font source into assembler source in ANK8H.FNT.
//
// The run: banner; help screen unless exactly one argument names the font
// source; open the input, then the output; the reading loop; the end marker;
// close both. Every message goes to standard output.
#include "console.h"
#include "dos_stream.h"
#include "font_reader.h"
#include "glyph_writer.h"
#include "help_text.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char src_file[10] = "ANK8H.FNT";

constexpr dos_format banner = "Font file (8x8) --> %s (for Assemble)   05.01.13 Quil.\n";
constexpr dos_format msg_not_found = "\033[31mfile not found %s\033[m\n";
constexpr dos_format msg_not_open = "\033[31mfile not open %s\033[m\n";
constexpr dos_format msg_same_file = "\033[31minput and output are both %s\033[m\n";
constexpr dos_format msg_read_error = "\033[31mfile read error %s\033[m\n";
constexpr dos_format msg_write_error = "\033[31mfile write error %s\033[m\n";

constexpr int exit_converted = 0;
constexpr int exit_help = 1;
constexpr int exit_failed = -1;

// A closed standard descriptor would be handed to the first file opened,
// and the console would then write into it.
void keep_standard_descriptors_open()
{
    for (int fd = 0; fd <= 2; fd++)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDWR);
}

// The font source, or -1 when it cannot be read; a directory is no font source.
int open_font_source(const std::string &font_file)
{
    int fd = open(font_file.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the open input is the output file, under whatever name it was given.
bool is_output_file(int input_fd)
{
    struct stat in, out;
    return fstat(input_fd, &in) == 0 && stat(src_file, &out) == 0 && in.st_dev == out.st_dev &&
           in.st_ino == out.st_ino;
}

int open_output()
{
    return open(src_file, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
}

int convert(int input_fd, int output_fd, const std::string &font_file, dos_output &console)
{
    static dos_input fp_i;
    static dos_output fp_o;
    dos_open_fd(fp_i, input_fd);
    dos_open_fd(fp_o, output_fd);
    font_result result = read_font(fp_i, fp_o, console);
    if (result == font_result::end_of_input)
        write_end_marker(fp_o);
    dos_close(fp_i);
    bool written = dos_close(fp_o);
    if (result == font_result::read_error) {
        dos_print(console, msg_read_error, font_file);
        return exit_failed;
    }
    if (!written) {
        dos_print(console, msg_write_error, src_file);
        return exit_failed;
    }
    return exit_converted;
}

int run(int argc, char **argv, dos_output &console)
{
    dos_print(console, banner, src_file);
    if (argc != 2) {
        print_help(console, src_file);
        return exit_help;
    }
    std::string font_file = argv[1];
    int input_fd = open_font_source(font_file);
    if (input_fd < 0) {
        dos_print(console, msg_not_found, font_file);
        return exit_failed;
    }
    if (is_output_file(input_fd)) {
        dos_print(console, msg_same_file, src_file);
        return exit_failed;
    }
    int output_fd = open_output();
    if (output_fd < 0) {
        dos_print(console, msg_not_open, src_file);
        return exit_failed;
    }
    return convert(input_fd, output_fd, font_file, console);
}

} // namespace

int main(int argc, char **argv)
{
    keep_standard_descriptors_open();
    // A console that goes away must not end the conversion.
    std::signal(SIGPIPE, SIG_IGN);
    static dos_output console;
    dos_open_fd(console, STDOUT_FILENO);
    static utf8_console terminal;
    if (open_utf8_console(terminal, STDOUT_FILENO))
        console.utf8 = &terminal;
    int status = run(argc, argv, console);
    dos_close(console);
    return status;
}
