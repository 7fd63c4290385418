// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/pages_word.h"

namespace listoran {

std::string pagesWord(std::int32_t n) {
    const std::int32_t lastTwo = n % 100;
    const std::int32_t last = n % 10;
    std::string word = "страниц";
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1) word = "страница";
        if (last >= 2 && last <= 4) word = "страницы";
    }
    return std::to_string(n) + " " + word;
}

}  // namespace listoran
