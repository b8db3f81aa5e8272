// SPDX-License-Identifier: MIT
// The page's texts in the user's language: the page's files hold them in
// English, and the page puts each translation in its place.
#pragma once

#include <nlohmann/json.hpp>

// {English text: its translation in UTF-8}, for the texts of the page's
// labels, buttons, titles and messages.
nlohmann::json page_texts();
