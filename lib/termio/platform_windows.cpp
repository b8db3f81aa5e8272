// The platform layer on Windows. Descriptors are the C runtime's, always in
// binary mode: the runtime's text mode would turn every LF that the DOS
// streams write after their own CR into CR LF once more.
#include "platform.h"

#include "platform_windows.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <shellapi.h> // after windows.h, whose types it uses

namespace {

constexpr UINT shift_jis_code_page = 932;

// The console's mode before the run, restored when it ends.
HANDLE console_handle = INVALID_HANDLE_VALUE;
DWORD console_mode_before = 0;

constexpr std::wstring_view colour_reset = L"\033[m";

HANDLE handle_of(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The runtime gives -2 for a standard descriptor that has no handle behind it.
bool is_open(int fd)
{
    intptr_t handle = _get_osfhandle(fd);
    return handle != -1 && handle != -2;
}

void open_on_null_device(int fd)
{
    int null_fd = _open("NUL", _O_RDWR | _O_BINARY | _O_NOINHERIT);
    if (null_fd >= 0 && null_fd != fd) {
        _dup2(null_fd, fd);
        _close(null_fd);
    }
}

void restore_console_mode()
{
    SetConsoleMode(console_handle, console_mode_before);
}

// Ctrl-C and Ctrl-Break: the colour back to the default and the console's
// mode as it was, then the system's own handler ends the process.
BOOL WINAPI on_console_interrupt(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    DWORD written = 0;
    WriteConsoleW(console_handle, colour_reset.data(), static_cast<DWORD>(colour_reset.size()), &written, nullptr);
    restore_console_mode();
    return FALSE;
}

// The colour escapes of the messages are interpreted by the console itself
// once virtual terminal processing is on; older consoles show them as text.
void set_up_console()
{
    HANDLE handle = handle_of(console_descriptor);
    DWORD mode = 0;
    if (!GetConsoleMode(handle, &mode))
        return;
    console_handle = handle;
    console_mode_before = mode;
    SetConsoleMode(handle, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    std::atexit(restore_console_mode);
    SetConsoleCtrlHandler(on_console_interrupt, TRUE);
}

std::string narrow(std::wstring_view text, UINT code_page)
{
    if (text.empty())
        return {};
    int size = static_cast<int>(text.size());
    // Without best fit, a character the code page lacks becomes the default
    // "?" and never a look-alike; UTF-8 takes no flags and no default.
    DWORD flags = code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int length = WideCharToMultiByte(code_page, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(code_page, flags, text.data(), size, out.data(), length, nullptr, nullptr);
    return out;
}

// A file's identity: its volume's serial number and its index on the volume.
struct file_identity {
    unsigned char volume[8];
    unsigned char index[16];
};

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

// The 128-bit identity where the system has it (Windows 8 and later, and
// the only one that is unique on ReFS), the 64-bit file index otherwise.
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

bool identities_equal(const file_identity &a, const file_identity &b)
{
    return std::memcmp(a.volume, b.volume, sizeof a.volume) == 0 &&
           std::memcmp(a.index, b.index, sizeof a.index) == 0;
}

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

// Windows refuses to open a read-only file for writing; Wine run by root
// opens it all the same, so the attribute of the open file is looked at too.
bool is_read_only(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info;
    return !GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Waits for another run's lock, over every byte there could be; it goes
// with the handle. A file system without locks is used as is.
void lock_exclusively(HANDLE file)
{
    OVERLAPPED from_start{};
    LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &from_start);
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
        std::string utf8 = narrow(wide_args[i], CP_UTF8);
        args.push_back({utf8, on_console ? utf8 : shift_jis_of(wide_args[i])});
    }
    LocalFree(wide_args);
    return args;
}

std::wstring utf16_of_utf8(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    int size = static_cast<int>(utf8.size());
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, out.data(), length);
    return out;
}

std::string shift_jis_of(std::wstring_view text)
{
    return narrow(text, shift_jis_code_page);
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
bool utf8_of_utf16(std::string_view text, std::string &utf8, std::size_t &bad_at)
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
    utf8 = narrow(wide, CP_UTF8);
    return true;
}

} // namespace

bool platform_utf8_of(std::string_view text, platform_encoding from, std::string &utf8, std::size_t &bad_at)
{
    utf8.clear();
    if (from == platform_encoding::utf16)
        return utf8_of_utf16(text, utf8, bad_at);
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
    utf8 = narrow(wide, CP_UTF8);
    return true;
}

bool platform_text_as_utf8(std::string_view text, std::string &utf8)
{
    // The arguments come from the wide command line, already as UTF-8.
    utf8 = text;
    return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

int platform_open_font_source(const char *name)
{
    std::wstring wide_name = utf16_of_utf8(name);
    int fd = _wopen(wide_name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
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

// A read-only file stays as it is; a device has neither locks nor a length.
int platform_open_output(const char *name)
{
    int fd = _wopen(utf16_of_utf8(name).c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return -1;
    HANDLE file = handle_of(fd);
    if (GetFileType(file) != FILE_TYPE_DISK)
        return fd;
    if (is_read_only(file)) {
        _close(fd);
        return -1;
    }
    lock_exclusively(file);
    if (!SetEndOfFile(file)) {
        _close(fd);
        return -1;
    }
    return fd;
}

long platform_read(int fd, char *to, std::size_t room)
{
    return _read(fd, to, clamp_count(room));
}

long platform_write(int fd, const char *from, std::size_t size)
{
    return _write(fd, from, clamp_count(size));
}

bool platform_close(int fd)
{
    return _close(fd) == 0;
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

// A name from the process id and a counter, made with exclusive creation
// so that a name already taken is skipped; a bounded number of tries.
int platform_create_beside(const char *path, std::string &temporary)
{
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

// errno set as rename sets it, so that a failure reads as on POSIX systems.
bool platform_replace(const char *temporary, const char *path)
{
    std::wstring wide_path = utf16_of_utf8(path);
    if (MoveFileExW(utf16_of_utf8(temporary).c_str(), wide_path.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DWORD failure = GetLastError();
    DWORD attributes = GetFileAttributesW(wide_path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        errno = EISDIR;
    else if (failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND)
        errno = ENOENT;
    else if (failure == ERROR_ACCESS_DENIED || failure == ERROR_SHARING_VIOLATION)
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
