// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A number of pages in Russian words, for messages of the window and the command-line tool.

#include <cstdint>
#include <string>
#include <string_view>

namespace listoran {

// "1 страница", "3 страницы", "12 страниц".
std::string pagesWord(std::int32_t n);

// The form of a Russian word that a whole number before it takes: `one` after 1, 21, 101,
// `few` after 2 to 4, 22 to 24, `many` after the rest (0, 5 to 20, 111).
std::string_view pluralForm(std::int64_t n, std::string_view one, std::string_view few,
                            std::string_view many);

}  // namespace listoran
