// SPDX-License-Identifier: MIT
// check --format=json where dotfont is built without nlohmann-json.
#include "check/check_json.h"

#include "output/messages.h"
#include "text/translation.h"

int check_as_json(const std::vector<std::string> &, const std::array<bool, diagnostic_kinds> &, bool)
{
    return usage_error("check", _("this dotfont is built without --format=json, which needs nlohmann-json"));
}
