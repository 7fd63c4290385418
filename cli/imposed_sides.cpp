// SPDX-License-Identifier: GPL-3.0-or-later
#include "imposed_sides.h"

#include <stdexcept>

namespace listoran::cli {

std::vector<ImposedSide> duplexSides(const std::vector<ImposedSide>& fronts,
                                     const std::vector<ImposedSide>& backs) {
    if (backs.size() > fronts.size()) {
        throw std::invalid_argument("оборотов больше, чем лицевых сторон");
    }
    std::vector<ImposedSide> sides;
    sides.reserve(2 * fronts.size());
    // Back list line j is the back of sheet backs.size() - j (counting from 1): the sheets
    // after those have no back.
    auto back = backs.rbegin();
    for (const ImposedSide& front : fronts) {
        sides.push_back(front);
        sides.push_back(back != backs.rend() ? *back++ : ImposedSide{});
    }
    return sides;
}

}  // namespace listoran::cli
