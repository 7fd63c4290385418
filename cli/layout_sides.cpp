// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_sides.h"

#include <stdexcept>

namespace listoran::cli {

std::vector<ImposedSide> imposedSides(const Layout& layout, Side side, bool turned,
                                      std::int32_t lastPage) {
    std::vector<ImposedSide> sides;
    for (int i = 0; i < layout.lineCount(side); ++i) {
        ImposedSide& imposed = sides.emplace_back();
        imposed.turned = turned;
        for (const Cell& cell : layout.line(side, i)) {
            if (cell && *cell < 1) throw std::invalid_argument("a page number below 1");
            imposed.pages.push_back(cell && *cell <= lastPage ? *cell : 0);
        }
    }
    return sides;
}

}  // namespace listoran::cli
