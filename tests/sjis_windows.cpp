// SPDX-License-Identifier: MIT
// Text in Shift-JIS for the tests on Windows, through the system's code
// page 932, where the tests elsewhere use iconv.
#include "test_support.h"

#include <cstdlib>
#include <windows.h>

std::string sjis(std::string_view utf8)
{
    int size = static_cast<int>(utf8.size());
    std::wstring wide(utf8.size(), L'\0');
    int wide_length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), size);
    if (size > 0 && wide_length == 0)
        std::abort();
    std::string out(2 * utf8.size(), '\0');
    BOOL lost = FALSE;
    int length = WideCharToMultiByte(932, 0, wide.data(), wide_length, out.data(), static_cast<int>(out.size()),
                                     nullptr, &lost);
    if ((wide_length > 0 && length == 0) || lost)
        std::abort();
    out.resize(static_cast<std::size_t>(length));
    return out;
}
