// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/pages_word.h"

#include <gtest/gtest.h>

#include <utility>

namespace listoran {
namespace {

// Checks the Russian plural forms: the last digit picks the form, as in 21 and 22, except that
// numbers ending in 11, 12 or 14 take the form of 5, so 111 does too.
TEST(PagesWord, AgreesWithTheNumber) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {1, "1 страница"},     {2, "2 страницы"},     {4, "4 страницы"},
        {5, "5 страниц"},      {11, "11 страниц"},    {12, "12 страниц"},
        {14, "14 страниц"},    {21, "21 страница"},   {22, "22 страницы"},
        {111, "111 страниц"},  {1001, "1001 страница"}, {1000, "1000 страниц"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(pagesWord(n), text);
}

}  // namespace
}  // namespace listoran
