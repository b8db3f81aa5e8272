// SPDX-License-Identifier: MIT
// The platform layer on Windows. Descriptors are the C runtime's, always in
// binary mode: the runtime's text mode would turn every LF that the DOS
// streams write after their own CR into CR LF once more.
#include "platform.h"

#include "platform_output.h"
#include "platform_windows.h"
#include "text_conversion_windows.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <utility>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <shellapi.h> // after windows.h, whose types it uses

namespace {

// The console whose mode the run changed, until the mode is put back, and
// the mode before the run.
HANDLE changed_console = nullptr;
DWORD console_mode_before = 0;

constexpr std::wstring_view colour_reset = L"\033[m";

HANDLE handle_of(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// msvcrt gives -1 for a standard descriptor that has no handle behind it.
bool is_open(int fd)
{
    return _get_osfhandle(fd) != -1;
}

void open_on_null_device(int fd)
{
    int null_fd = _open("NUL", _O_RDWR | _O_BINARY | _O_NOINHERIT);
    if (null_fd >= 0 && null_fd != fd) {
        _dup2(null_fd, fd);
        _close(null_fd);
    }
}

// The changed console is taken by whichever way out comes first (the close
// of its descriptor, the exit handlers, Ctrl-C on another thread), so that
// its mode is put back once and never through a handle already closed.
HANDLE take_changed_console()
{
    return InterlockedExchangePointer(&changed_console, nullptr);
}

bool take_changed_console_if(HANDLE handle)
{
    return InterlockedCompareExchangePointer(&changed_console, nullptr, handle) == handle;
}

// False when the system refuses to put the mode back.
bool restore_console_mode(HANDLE console)
{
    return !console || SetConsoleMode(console, console_mode_before);
}

void restore_console_mode_at_exit()
{
    restore_console_mode(take_changed_console());
}

// Ctrl-C and Ctrl-Break: the colour back to the default and the console's
// mode as it was, then the end with the status that the system's own
// handler gives on Windows, so that a script sees the run fail under Wine
// too, whose handler ends with 0. Terminated at once: the main thread may
// hold any lock that the exit handlers need.
BOOL WINAPI on_console_interrupt(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    HANDLE console = take_changed_console();
    if (console) {
        DWORD written = 0;
        WriteConsoleW(console, colour_reset.data(), static_cast<DWORD>(colour_reset.size()), &written, nullptr);
        restore_console_mode(console);
    }
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

// The colour escapes of the messages are interpreted by the console itself
// once virtual terminal processing is on; older consoles refuse the mode and
// show them as text, and then there is nothing to put back.
void set_up_console()
{
    HANDLE handle = handle_of(console_descriptor);
    DWORD mode = 0;
    if (!GetConsoleMode(handle, &mode) ||
        !SetConsoleMode(handle, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
        return;
    console_mode_before = mode;
    changed_console = handle;
    std::atexit(restore_console_mode_at_exit);
}

bool has_wildcard(std::wstring_view name)
{
    return name.find_first_of(L"*?") != std::wstring_view::npos;
}

// The C runtime reports a file that another program holds open, or a part
// of it locked, as any refusal (EACCES); the system's own code tells it.
void tell_file_in_use()
{
    if (_doserrno == ERROR_SHARING_VIOLATION || _doserrno == ERROR_LOCK_VIOLATION)
        errno = EBUSY;
}

void put_le32(unsigned char *to, DWORD value)
{
    for (int i = 0; i < 4; i++)
        to[i] = static_cast<unsigned char>(value >> (8 * i));
}

void put_le64(unsigned char *to, ULONGLONG value)
{
    for (int i = 0; i < 8; i++)
        to[i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

bool identity_of(HANDLE file, bool wide_id, file_identity &id)
{
    id = file_identity{};
    if (wide_id) {
        FILE_ID_INFO info;
        if (!GetFileInformationByHandleEx(file, FileIdInfo, &info, sizeof info))
            return false;
        put_le64(id.volume, info.VolumeSerialNumber);
        std::memcpy(id.index, info.FileId.Identifier, sizeof id.index);
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info))
        return false;
    put_le32(id.volume, info.dwVolumeSerialNumber);
    put_le32(id.index, info.nFileIndexLow);
    put_le32(id.index + 4, info.nFileIndexHigh);
    return true;
}

namespace {

bool identities_equal(const file_identity &a, const file_identity &b)
{
    return std::memcmp(a.volume, b.volume, sizeof a.volume) == 0 &&
           std::memcmp(a.index, b.index, sizeof a.index) == 0;
}

// The 128-bit identity where the system has it (Windows 8 and later, and
// the only one that is unique on ReFS), the 64-bit file index otherwise.
bool same_identity(HANDLE a, HANDLE b)
{
    file_identity id_a, id_b;
    for (bool wide_id : {true, false})
        if (identity_of(a, wide_id, id_a) && identity_of(b, wide_id, id_b))
            return identities_equal(id_a, id_b);
    return false;
}

// One call moves at most INT_MAX bytes, the most the runtime's count holds.
unsigned clamp_count(std::size_t size)
{
    return static_cast<unsigned>(size < INT_MAX ? size : INT_MAX);
}

} // namespace

void platform_start()
{
    for (int fd = 0; fd <= 2; fd++) {
        if (!is_open(fd))
            open_on_null_device(fd);
        _setmode(fd, _O_BINARY);
    }
    set_up_console();
    SetConsoleCtrlHandler(on_console_interrupt, TRUE);
}

// The arguments that the C runtime would give wmain, parsed by the system
// from the wide command line: argv holds them only in the ANSI code page.
std::vector<platform_argument> platform_arguments(int, char **)
{
    std::vector<platform_argument> args;
    int count = 0;
    wchar_t **wide_args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide_args)
        return args;
    bool on_console = platform_is_terminal(console_descriptor);
    for (int i = 0; i < count; i++) {
        std::string utf8 = utf8_of_utf16(wide_args[i]);
        args.push_back({utf8, on_console ? utf8 : shift_jis_of(wide_args[i])});
    }
    LocalFree(wide_args);
    return args;
}

namespace {

// The names in `folder` (with its separator) that `pattern` matches, but
// "." and "..", each with the folder before it.
std::vector<std::string> matching_names(const std::wstring &folder, const std::wstring &pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(utf8_of_utf16(folder + std::wstring(name)));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// As Windows lists a folder: the names compared without regard to case.
bool listed_before(const std::string &a, const std::string &b)
{
    std::wstring wide_a = utf16_of_utf8(a), wide_b = utf16_of_utf8(b);
    int order = CompareStringOrdinal(wide_a.c_str(), static_cast<int>(wide_a.size()), wide_b.c_str(),
                                     static_cast<int>(wide_b.size()), TRUE);
    return order == CSTR_LESS_THAN || (order == CSTR_EQUAL && a < b);
}

} // namespace

// Wildcards in the last part of the path only, as the C runtime's own
// expansion takes them.
std::vector<std::string> platform_expand_wildcards(const std::string &operand)
{
    std::wstring pattern = utf16_of_utf8(operand);
    std::size_t separator = pattern.find_last_of(L"\\/:");
    std::size_t name_start = separator == std::wstring::npos ? 0 : separator + 1;
    if (!has_wildcard(std::wstring_view(pattern).substr(name_start)) || has_wildcard(pattern.substr(0, name_start)))
        return {operand};
    std::vector<std::string> names = matching_names(pattern.substr(0, name_start), pattern);
    if (names.empty())
        return {operand};
    std::sort(names.begin(), names.end(), listed_before);
    return names;
}

bool platform_is_help_request(std::string_view argument)
{
    return argument == "/?";
}

std::string platform_error_text(int errno_value)
{
    if (errno_value == EBUSY)
        return "another program has the file open";
    return std::strerror(errno_value);
}

namespace {

// The offset of the first character of Shift-JIS `text` that code page 932
// does not hold; the system's converter tells only that one is there.
std::size_t first_bad_shift_jis(std::string_view text)
{
    wchar_t wide[2];
    for (std::size_t i = 0; i < text.size();) {
        int length = IsDBCSLeadByteEx(shift_jis_code_page, static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (MultiByteToWideChar(shift_jis_code_page, MB_ERR_INVALID_CHARS, text.data() + i, length, wide, 2) == 0)
            return i;
        i += static_cast<std::size_t>(length);
    }
    return text.size();
}

// The index of the first surrogate of `wide` without its other half.
std::size_t first_lone_surrogate(std::wstring_view wide)
{
    for (std::size_t i = 0; i < wide.size(); i++) {
        bool high = wide[i] >= 0xD800 && wide[i] < 0xDC00;
        bool low_next = i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000;
        if (high && low_next)
            i++;
        else if (wide[i] >= 0xD800 && wide[i] < 0xE000)
            return i;
    }
    return wide.size();
}

// UTF-16 after its byte-order mark as UTF-8; false, with the offset of an
// odd last byte or a lone surrogate, when it is not whole.
bool utf8_of_utf16_bytes(std::string_view text, std::string &utf8, std::size_t &bad_at)
{
    bool big_endian = text.starts_with("\xFE\xFF");
    std::size_t start = big_endian || text.starts_with("\xFF\xFE") ? 2 : 0;
    std::wstring wide;
    for (std::size_t i = start; i + 1 < text.size(); i += 2) {
        unsigned first = static_cast<unsigned char>(text[i]), second = static_cast<unsigned char>(text[i + 1]);
        wide.push_back(static_cast<wchar_t>(big_endian ? first << 8 | second : second << 8 | first));
    }
    if (std::size_t lone = first_lone_surrogate(wide); lone < wide.size()) {
        bad_at = start + 2 * lone;
        return false;
    }
    if ((text.size() - start) % 2 != 0) {
        bad_at = text.size() - 1;
        return false;
    }
    utf8 = utf8_of_utf16(wide);
    return true;
}

} // namespace

bool platform_utf8_of(std::string_view text, platform_encoding from, std::string &utf8, std::size_t &bad_at)
{
    utf8.clear();
    if (from == platform_encoding::utf16)
        return utf8_of_utf16_bytes(text, utf8, bad_at);
    if (text.empty())
        return true;
    int size = static_cast<int>(text.size());
    int length = MultiByteToWideChar(shift_jis_code_page, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length == 0) {
        bad_at = first_bad_shift_jis(text);
        return false;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(shift_jis_code_page, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    utf8 = utf8_of_utf16(wide);
    return true;
}

bool platform_text_as_utf8(std::string_view text, std::string &utf8)
{
    // The arguments come from the wide command line, already as UTF-8.
    utf8 = text;
    return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

std::string platform_text_of_utf8(std::string_view utf8)
{
    return std::string(utf8);
}

int platform_open_font_source(const char *name)
{
    std::wstring wide_name = utf16_of_utf8(name);
    int fd = _wopen(wide_name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        tell_file_in_use();
    if (fd < 0 && errno == EINVAL && has_wildcard(wide_name)) // a pattern that matched nothing, as typed
        errno = ENOENT;
    if (fd < 0 && errno == EACCES) { // how Windows refuses a directory: say what it is, as POSIX systems do
        DWORD attributes = GetFileAttributesW(wide_name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            errno = EISDIR;
    }
    struct _stat64 st;
    if (fd >= 0 && (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) == _S_IFDIR)) {
        _close(fd);
        return -1;
    }
    return fd;
}

bool platform_is_same_file(int fd, const char *path)
{
    HANDLE named = CreateFileW(utf16_of_utf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    bool same = same_identity(handle_of(fd), named);
    CloseHandle(named);
    return same;
}

namespace {

// A handle that looks at the file without opening its data, through
// links; INVALID_HANDLE_VALUE when there is none.
HANDLE open_to_look_at(const char *path)
{
    return CreateFileW(utf16_of_utf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool is_regular_file(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

bool platform_is_same_regular_file(platform_file a, platform_file b)
{
    HANDLE handle_a = a.path ? open_to_look_at(a.path) : handle_of(a.fd);
    HANDLE handle_b = b.path ? open_to_look_at(b.path) : handle_of(b.fd);
    bool same = handle_a != INVALID_HANDLE_VALUE && handle_b != INVALID_HANDLE_VALUE && is_regular_file(handle_a) &&
                is_regular_file(handle_b) && same_identity(handle_a, handle_b);
    for (auto [file, opened] : {std::pair{handle_a, a.path != nullptr}, std::pair{handle_b, b.path != nullptr}})
        if (opened && file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    return same;
}

// The runtime's open does not tell whether it made the file; a new one
// never has the read-only attribute, so that the file is taken as existing.
int open_or_create(const char *name, bool &existed)
{
    existed = true;
    int fd = _wopen(utf16_of_utf8(name).c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        tell_file_in_use();
    return fd;
}

namespace {

// A device has neither attributes, locks nor a length: it is written as it is.
bool is_disk_file(int fd)
{
    return GetFileType(handle_of(fd)) == FILE_TYPE_DISK;
}

} // namespace

// Windows refuses to open a read-only file for writing; Wine run by root
// opens it all the same, so the attribute of the open file is looked at too.
bool is_read_only(int fd)
{
    BY_HANDLE_FILE_INFORMATION info;
    return is_disk_file(fd) &&
           (!GetFileInformationByHandle(handle_of(fd), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0);
}

// The lock covers every byte there could be, and goes with the handle.
void lock_exclusively(int fd)
{
    OVERLAPPED from_start{};
    if (is_disk_file(fd))
        LockFileEx(handle_of(fd), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &from_start);
}

bool empty_file(int fd)
{
    return !is_disk_file(fd) || SetEndOfFile(handle_of(fd));
}

long platform_read(int fd, char *to, std::size_t room)
{
    long n = _read(fd, to, clamp_count(room));
    if (n < 0)
        tell_file_in_use();
    return n;
}

long platform_write(int fd, const char *from, std::size_t size)
{
    return _write(fd, from, clamp_count(size));
}

// The console's mode goes back before its handle is closed; a mode that
// cannot be put back fails the close, as lost output would.
bool platform_close(int fd)
{
    HANDLE handle = handle_of(fd);
    bool restored = !take_changed_console_if(handle) || restore_console_mode(handle);
    return _close(fd) == 0 && restored;
}

bool platform_is_terminal(int fd)
{
    DWORD mode = 0;
    return GetConsoleMode(handle_of(fd), &mode) != 0;
}

int platform_terminal_columns(int fd)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(handle_of(fd), &info))
        return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

// The echo is built for every console here: no test tells NUL apart from
// other character devices well enough.
bool platform_is_null_device(int)
{
    return false;
}

long long platform_stored_size(int fd)
{
    struct _stati64 st;
    return _fstati64(fd, &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG ? static_cast<long long>(st.st_size) : -1;
}

// No reservation: the file grows as it is written.
bool platform_reserve_space(int, long long)
{
    return false;
}

void platform_release_unused_space(int)
{
}

// NUL, CON and the other devices; a directory is refused when opened.
bool platform_is_special_file(const char *path)
{
    HANDLE file = CreateFileW(utf16_of_utf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool special = GetFileType(file) != FILE_TYPE_DISK;
    CloseHandle(file);
    return special;
}

// A link's final target as the system resolves it; a name that is no
// link, or whose target is missing, as it is.
bool platform_follow_links(const char *path, std::string &target)
{
    target = path;
    DWORD attributes = GetFileAttributesW(utf16_of_utf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return true;
    HANDLE file = open_to_look_at(path);
    if (file == INVALID_HANDLE_VALUE)
        return true;
    std::wstring final_name(32768, L'\0'); // the longest name that Windows has
    DWORD length = GetFinalPathNameByHandleW(file, final_name.data(), static_cast<DWORD>(final_name.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(file);
    if (length > 0 && length < final_name.size())
        target = utf8_of_utf16(std::wstring_view(final_name.data(), length));
    return true;
}

// A name from the process id and a counter, made with exclusive creation
// so that a name already taken is skipped; a bounded number of tries. A
// file at `path` with the read-only attribute is refused, as
// platform_open_output refuses it.
int platform_create_beside(const char *path, std::string &temporary)
{
    DWORD attributes = GetFileAttributesW(utf16_of_utf8(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        errno = EACCES;
        return -1;
    }
    static unsigned counter = 0;
    constexpr int tries = 100;
    for (int i = 0; i < tries; i++) {
        temporary = std::string(path) + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++);
        int fd = _wopen(utf16_of_utf8(temporary).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                        _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

namespace {

// The name made absolute, as Wine's ReplaceFileW wants it; as it is when
// the system cannot.
std::wstring full_name(const char *path)
{
    std::wstring name = utf16_of_utf8(path);
    DWORD length = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    if (length == 0 || GetFullPathNameW(name.c_str(), length, full.data(), nullptr) + 1 != length)
        return name;
    full.pop_back(); // the terminating null
    return full;
}

// Whether another program holds `path` open without letting it be
// replaced: the system refuses a replacement then as any other.
bool held_open(const std::wstring &path)
{
    HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

// An existing file is replaced by ReplaceFileW, which keeps its
// attributes, its security descriptor and its creation time; a new one is
// moved into place. errno set as rename sets it, so that a failure reads
// as on POSIX systems.
bool platform_replace(const char *temporary, const char *path)
{
    std::wstring wide_path = full_name(path), wide_temporary = full_name(temporary);
    DWORD found = GetFileAttributesW(wide_path.c_str());
    // Wine's ReplaceFileW takes a directory for a file to replace, and
    // reports success: a directory is refused here as rename refuses it.
    if (found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EISDIR;
        return false;
    }
    bool exists = found != INVALID_FILE_ATTRIBUTES;
    // Tried, Wine's ReplaceFileW leaves a file of its own behind.
    if (exists && held_open(wide_path)) {
        errno = EBUSY;
        return false;
    }
    if (exists ? ReplaceFileW(wide_path.c_str(), wide_temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                              nullptr, nullptr)
               : MoveFileExW(wide_temporary.c_str(), wide_path.c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
    DWORD failure = GetLastError();
    if (failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND)
        errno = ENOENT;
    else if (failure == ERROR_SHARING_VIOLATION || failure == ERROR_LOCK_VIOLATION)
        errno = EBUSY;
    else if (failure == ERROR_ACCESS_DENIED || failure == ERROR_UNABLE_TO_REMOVE_REPLACED)
        errno = EACCES;
    else if (failure == ERROR_DISK_FULL || failure == ERROR_HANDLE_DISK_FULL)
        errno = ENOSPC;
    else
        errno = EIO;
    return false;
}

void platform_remove(const char *path)
{
    _wunlink(utf16_of_utf8(path).c_str());
}
