// The console: a terminal that expects UTF-8 gets the Shift-JIS texts and
// echoed lines converted on the way out; any other standard output gets the
// bytes as they are.
#include "console.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <unistd.h>

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD"; // U+FFFD

bool locale_is_utf8()
{
    std::setlocale(LC_CTYPE, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// Converts as much of `in` as iconv takes; returns false where it stopped
// at a byte that begins no valid character.
bool convert_valid_prefix(utf8_console &console, std::string_view &in)
{
    char out[1024];
    char *src = const_cast<char *>(in.data());
    std::size_t src_left = in.size();
    for (;;) {
        char *dst = out;
        std::size_t dst_left = sizeof out;
        std::size_t done = iconv(console.cd, &src, &src_left, &dst, &dst_left);
        int error = errno;
        console.converted.append(out, static_cast<std::size_t>(dst - out));
        in.remove_prefix(in.size() - src_left);
        if (done != static_cast<std::size_t>(-1))
            return true;
        if (error == EILSEQ)
            return false;
        if (error == EINVAL) { // a lead byte at the end: wait for its trail byte
            console.pending.assign(in);
            in = {};
            return true;
        }
    }
}

} // namespace

bool open_utf8_console(utf8_console &console, int fd)
{
    if (isatty(fd) != 1 || !locale_is_utf8())
        return false;
    console.cd = iconv_open("UTF-8", "CP932");
    return console.cd != reinterpret_cast<iconv_t>(-1);
}

std::string_view to_utf8(utf8_console &console, std::string_view cp932)
{
    console.converted.clear();
    std::string joined;
    if (!console.pending.empty()) {
        joined = console.pending + std::string(cp932);
        console.pending.clear();
        cp932 = joined;
    }
    while (!cp932.empty()) {
        if (!convert_valid_prefix(console, cp932)) {
            console.converted += replacement;
            cp932.remove_prefix(1);
        }
    }
    return console.converted;
}

std::string_view finish_utf8(utf8_console &console)
{
    bool unfinished = !console.pending.empty();
    console.pending.clear();
    return unfinished ? replacement : std::string_view{};
}
