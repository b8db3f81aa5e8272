// SPDX-License-Identifier: MIT
// Runs a program on this process's console and prints the console's output
// mode before and after it, and how it ended: a program that changes the
// mode must leave it as it found it.
//
//   console_mode_probe PROGRAM [ARGUMENT...]
//   console_mode_probe --interrupt PROGRAM [ARGUMENT...]
//
// The rest of the command line is the program's, as typed. With
// --interrupt the program gets one more argument, a named pipe that gives
// it a line and then nothing, and the console a Ctrl-C once it reads; the
// probe waits at most ten seconds for the program to end. The report is a
// line that ends with a full stop, so that a reader knows it is whole.
#include <cstdio>
#include <string>
#include <string_view>
#include <windows.h>

namespace {

// Where the next argument of a raw command line begins, past one argument
// and the blanks after it, as the C runtime splits a program's name.
const wchar_t *past_argument(const wchar_t *line)
{
    bool quoted = false;
    for (; *line && (quoted || (*line != L' ' && *line != L'\t')); line++)
        if (*line == L'"')
            quoted = !quoted;
    while (*line == L' ' || *line == L'\t')
        line++;
    return line;
}

// The probe stays to report: the Ctrl-C is the program's.
BOOL WINAPI outlive_interrupt(DWORD)
{
    return TRUE;
}

DWORD output_mode()
{
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode))
        return MAXDWORD;
    return mode;
}

// Serves one line of a font source through a pipe that then stays open and
// empty, and sends Ctrl-C to the console while the program waits on it.
bool interrupt_while_reading(HANDLE pipe)
{
    if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED)
        return false;
    const char line[] = ":30\r\n";
    DWORD written = 0;
    if (!WriteFile(pipe, line, sizeof line - 1, &written, nullptr))
        return false;
    Sleep(500); // time to echo the line and wait for the next one
    return GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0;
}

} // namespace

int main()
{
    const wchar_t *rest = past_argument(GetCommandLineW());
    constexpr std::wstring_view interrupt_option = L"--interrupt";
    bool interrupt = std::wstring_view(rest).starts_with(interrupt_option) &&
                     (rest[interrupt_option.size()] == L' ' || rest[interrupt_option.size()] == L'\0');
    if (interrupt)
        rest = past_argument(rest);
    std::wstring command_line = rest;
    std::wstring pipe_name = L"\\\\.\\pipe\\console-mode-probe-" + std::to_wstring(GetCurrentProcessId());
    HANDLE pipe = INVALID_HANDLE_VALUE;
    if (interrupt) {
        command_line += L" " + pipe_name;
        pipe = CreateNamedPipeW(pipe_name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                nullptr);
        if (pipe == INVALID_HANDLE_VALUE || !SetConsoleCtrlHandler(outlive_interrupt, TRUE)) {
            std::printf("probe: no pipe or no handler.\n");
            return 2;
        }
    }

    DWORD before = output_mode();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child)) {
        std::printf("probe: cannot run the program, error %lu.\n", GetLastError());
        return 2;
    }
    if (interrupt && !interrupt_while_reading(pipe)) {
        std::printf("probe: no Ctrl-C sent, error %lu.\n", GetLastError());
        TerminateProcess(child.hProcess, 2);
    }
    DWORD ended = WaitForSingleObject(child.hProcess, interrupt ? 10000 : INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    if (ended == WAIT_TIMEOUT)
        TerminateProcess(child.hProcess, 2);
    DWORD after = output_mode();
    std::printf("\nconsole mode before 0x%lx after 0x%lx, %s 0x%lx.\n", before, after,
                ended == WAIT_TIMEOUT ? "still running, status" : "exit status", status);
    std::fflush(stdout);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return 0;
}
