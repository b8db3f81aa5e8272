// SPDX-License-Identifier: MIT
// Locales made for the tests in a directory of their own, for LOCPATH: a
// system has few installed, and Debian's locales package ships the sources
// that localedef makes them from, which needs no root. Made once a run.
#pragma once

#include <string>

struct test_locales {
    bool made = false;   // ja_JP.SJIS, ja_JP.EUC-JP, ja_JP.UTF-8 and en_US.UTF-8
    std::string directory; // where they are, for LOCPATH
    std::string locpath;   // "LOCPATH=..." to put in a run's environment
};

const test_locales &made_locales();

// Whether the system can make them at all: localedef and the sources.
bool can_make_locales();
