// SPDX-License-Identifier: MIT
// The editor's needs on Windows: BCryptGenRandom, ShellExecuteW, and a
// console control handler in place of signals.
#include "edit/edit_platform.h"

#include "text/translation.h"

#include <atomic>
#include <climits>
#include <winsock2.h>
#include <windows.h>

#include <bcrypt.h>   // after windows.h, whose types they use
#include <shellapi.h>

namespace {

// Set by the console's Ctrl-C, Ctrl-Break or closing.
std::atomic<bool> stop_asked = false;

// Runs on a thread of the system's own: the run ends on the main thread,
// which stops the listener and returns from main with 0. Closing the
// console gives the program a few seconds more, enough for that.
BOOL WINAPI on_console_stop(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    stop_asked = true;
    return TRUE;
}

} // namespace

bool system_random(unsigned char *bytes, std::size_t count)
{
    while (count > 0) {
        ULONG part = count < ULONG_MAX ? static_cast<ULONG>(count) : ULONG_MAX;
        if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes, part, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
            return false;
        bytes += part;
        count -= part;
    }
    return true;
}

// The address is ASCII: a number and a hexadecimal token.
bool open_in_browser(const std::string &url, std::string &error)
{
    std::wstring wide(url.begin(), url.end());
    auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Anything above 32 is success.
    if (result > 32)
        return true;
    error = format_text(_("cannot open the page (ShellExecute error %s)"), {std::to_string(result)});
    return false;
}

// The handler registered last is asked first: the one of platform_start,
// which ends the process at once, is not reached.
void hold_stop_signals()
{
    SetConsoleCtrlHandler(on_console_stop, TRUE);
}

// With SO_REUSEADDR, which cpp-httplib sets beside this one, Windows lets
// another socket bind the same port and take the page's requests.
int listening_option()
{
    return SO_EXCLUSIVEADDRUSE;
}

void wait_for_stop(const std::function<bool()> &asked)
{
    constexpr DWORD poll_milliseconds = 100;
    while (!stop_asked && !asked())
        Sleep(poll_milliseconds);
}
