// SPDX-License-Identifier: MIT
// Starting a program of the build with its output redirected.
#include "windows_exe_run.h"

#include "test_support.h"

namespace {

HANDLE inheritable(const wchar_t *name, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

} // namespace

std::wstring windows_path(std::string_view unix_path)
{
    std::wstring path = L"Z:";
    for (char c : unix_path)
        path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
}

// Detached: a process started without a window gets a console host of its
// own under Wine, which keeps the files open after the run.
exe_run run_exe(std::string_view unix_path, std::wstring_view arguments)
{
    exe_run run;
    HANDLE in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE out = inheritable(L"console.out", GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = inheritable(L"errors.out", GENERIC_WRITE, CREATE_ALWAYS);
    std::wstring command_line = L"\"" + windows_path(unix_path) + L"\" " + std::wstring(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION child{};
    bool started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                                  nullptr, &startup, &child);
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (!started)
        return run;
    WaitForSingleObject(child.hProcess, INFINITE);
    GetExitCodeProcess(child.hProcess, &run.status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    run.console = read_file("console.out");
    run.errors = read_file("errors.out");
    return run;
}
