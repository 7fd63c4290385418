// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A number of pages in Russian words, for messages of the window and the command-line tool.

#include <cstdint>
#include <string>

namespace listoran {

// "1 страница", "3 страницы", "12 страниц".
std::string pagesWord(std::int32_t n);

}  // namespace listoran
