// SPDX-License-Identifier: MIT
// dotfont sheet in a build without libpng.
#include "commands/subcommands.h"
#include "output/messages.h"
#include "text/translation.h"

int run_sheet(int, char **)
{
    return usage_error("sheet", _("this build of dotfont makes no PNG: it was built without libpng"));
}
