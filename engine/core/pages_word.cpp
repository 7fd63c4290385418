// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/pages_word.h"

namespace listoran {

std::string pagesWord(std::int32_t n) {
    return std::to_string(n) + " " + std::string(pluralForm(n, "страница", "страницы", "страниц"));
}

std::string_view pluralForm(std::int64_t n, std::string_view one, std::string_view few,
                            std::string_view many) {
    const std::int64_t lastTwo = n % 100;
    const std::int64_t last = n % 10;
    // Tested before the last digit, since 11 to 14 break its rule: 112 ends in 2 but takes many,
    // while 122 goes on to take few.
    if (lastTwo >= 11 && lastTwo <= 14) return many;
    if (last == 1) return one;
    if (last >= 2 && last <= 4) return few;
    return many;
}

}  // namespace listoran
