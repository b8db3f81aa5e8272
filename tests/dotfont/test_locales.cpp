// SPDX-License-Identifier: MIT
// The locales of the tests, made with localedef.
#include "test_locales.h"

#include "test_support.h"

#include <cstdlib>
#include <filesystem>

namespace {

struct locale_directory {
    scratch_dir dir;
    test_locales locales;
    locale_directory()
    {
        std::string command;
        for (const char *made : {"-i ja_JP -f SHIFT_JIS ja_JP.SJIS", "-i ja_JP -f EUC-JP ja_JP.EUC-JP",
                                 "-i ja_JP -f UTF-8 ja_JP.UTF-8", "-i en_US -f UTF-8 en_US.UTF-8"}) {
            std::string arguments = made;
            // The last word of each entry is the locale's name, and it alone becomes a quoted
            // path: "-i ja_JP -f UTF-8 ja_JP.UTF-8" keeps its options and ends in the scratch
            // directory's ja_JP.UTF-8. Given a path with a slash, localedef writes there instead
            // of to the system's locales.
            std::size_t name_at = arguments.rfind(' ') + 1;
            command += (command.empty() ? "" : " && ") + std::string("localedef --no-warnings=ascii ") +
                       arguments.substr(0, name_at) + shell_quoted(dir.in_work(arguments.substr(name_at)));
        }
        // The commands are joined with &&, so one failure stops the rest and leaves this false;
        // the paths below are set either way.
        locales.made = std::system(command.c_str()) == 0;
        locales.directory = dir.work();
        locales.locpath = "LOCPATH=" + locales.directory;
    }
};

} // namespace

const test_locales &made_locales()
{
    // Built on the first call, so localedef runs once a process and the returned reference lasts
    // until exit.
    static const locale_directory directory;
    return directory.locales;
}

bool can_make_locales()
{
    return std::system("command -v localedef >/dev/null") == 0 &&
           std::filesystem::exists("/usr/share/i18n/locales/ja_JP") &&
           std::filesystem::exists("/usr/share/i18n/locales/en_US") &&
           std::filesystem::exists("/usr/share/i18n/charmaps/SHIFT_JIS.gz");
}
