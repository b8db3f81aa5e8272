// SPDX-License-Identifier: MIT
// Usage errors and help texts.
#include "commands/usage.h"

#include "commands/exit_status.h"
#include "platform.h"
#include "output/text_output.h"

#include <cstdlib>
#include <string>

namespace {

constexpr std::string_view plain_memory_message = "dotfont: not enough memory\n";
// A view that owns nothing: it starts on a literal, so out_of_memory has a message ready even when
// advise_on_memory was never called.
std::string_view memory_message = plain_memory_message;

} // namespace

// Opens and closes standard error itself and hands back the exit status, so that a caller can
// return the call's result directly.
int usage_error(std::string_view subcommand, std::string_view error)
{
    text_output err;
    text_open(err, 2);
    std::string command = subcommand.empty() ? "dotfont" : "dotfont " + std::string(subcommand);
    text_write(err, command + ": " + std::string(error) + "\n");
    text_write(err, "Try '" + command + " --help'.\n");
    text_close(err);
    return exit_trouble;
}

int print_help(std::string_view text)
{
    text_output out;
    text_open(out, 1);
    text_write(out, text);
    // Whether the text got out is known only after the close, so that decides the status.
    return text_close(out) ? exit_clean : exit_trouble;
}

void file_error(std::string_view path, std::string_view reason)
{
    text_output err;
    text_open(err, 2);
    file_error(err, path, reason);
    text_close(err);
}

void file_error(text_output &err, std::string_view path, std::string_view reason)
{
    text_write(err, "dotfont: ");
    text_write_name(err, path);
    text_write(err, ": " + std::string(reason) + "\n");
}

void out_of_memory()
{
    // Goes to the descriptor directly, since building a std::string here could ask for the very
    // memory that ran out.
    platform_write(2, memory_message.data(), memory_message.size());
    std::exit(exit_trouble);
}

void advise_on_memory(std::string_view message)
{
    memory_message = message.empty() ? plain_memory_message : message;
}
