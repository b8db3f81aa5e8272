// SPDX-License-Identifier: MIT
// Translation through the C library's gettext, from the catalogue that the
// build installs beside the program: share/locale under its prefix (in the
// build tree, where the build puts the compiled catalogue alike).
#include "text/catalogue_lookup.h"
#include "text/translation.h"

#include <clocale>
#include <filesystem>
#include <libintl.h>
#include <system_error>

namespace {

constexpr const char *domain = "dotfont";

// The catalogues' directory, found from the program's own path, so that a
// build run where it was built or installed under any prefix finds its
// own; where the system tells no path, the directory of the configured
// prefix.
std::filesystem::path catalogue_directory()
{
    std::error_code failed;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed)
        return DOTFONT_INSTALLED_LOCALE_DIR;
    return (program.parent_path() / DOTFONT_LOCALE_FROM_PROGRAM).lexically_normal();
}

} // namespace

void start_translation()
{
    // Only the language: the character type stays the C locale's, in which
    // the bytes of a font keep their meaning.
    std::setlocale(LC_MESSAGES, "");
    bindtextdomain(domain, catalogue_directory().c_str());
    bind_textdomain_codeset(domain, "CP932");
    // The C library's reasons (strerror) go into dotfont's messages: in
    // the same encoding, not the C locale's ASCII, which would make '?' of
    // a translated one.
    bind_textdomain_codeset("libc", "CP932");
    forget_translations();
}

const char *catalogue_text(const char *text)
{
    return dgettext(domain, text);
}

const char *catalogue_plural(const char *singular, const char *plural, unsigned long count)
{
    return dngettext(domain, singular, plural, count);
}
