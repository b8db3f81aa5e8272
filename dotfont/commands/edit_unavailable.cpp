// SPDX-License-Identifier: MIT
// dotfont edit where dotfont is built without cpp-httplib or nlohmann-json.
#include "commands/subcommands.h"

#include "output/messages.h"
#include "text/translation.h"

int run_edit(int, char **)
{
    return usage_error({}, _("this dotfont is built without edit, which needs cpp-httplib and nlohmann-json"));
}
