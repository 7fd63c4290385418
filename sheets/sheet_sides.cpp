// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/sheet_sides.h"

#include <stdexcept>

namespace listoran::sheets {

// Turns layout lines into printed sides and interleaves two lists of sides for duplex printing.
// imposedSides passes each line of a layout side through imposedSide, which checks and trims page
// numbers. duplexSides takes finished lists and reads the backs from the end.
std::vector<ImposedSide> duplexSides(const std::vector<ImposedSide>& fronts,
                                     const std::vector<ImposedSide>& backs) {
    // The loop below runs once per front, so surplus backs would be dropped silently.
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
        // Fronts A, B, C with backs x, y give A, y, B, x, C, empty.
        sides.push_back(back != backs.rend() ? *back++ : ImposedSide{});
    }
    return sides;
}

ImposedSide imposedSide(std::span<const Cell> cells, bool turned, std::int32_t lastPage) {
    ImposedSide imposed;
    imposed.turned = turned;
    imposed.pages.reserve(cells.size());
    for (const Cell& cell : cells) {
        if (cell && *cell < 1) throw std::invalid_argument("a page number below 1");
        // A blank is pushed, not skipped, so later pages keep their cells: with lastPage 5, cells
        // 8, 1 become blank, 1.
        imposed.pages.push_back(cell && *cell <= lastPage ? cell : std::nullopt);
    }
    return imposed;
}

std::vector<ImposedSide> imposedSides(const Layout& layout, Side side, bool turned,
                                      std::int32_t lastPage) {
    std::vector<ImposedSide> sides;
    sides.reserve(static_cast<std::size_t>(layout.lineCount(side)));
    for (int i = 0; i < layout.lineCount(side); ++i) {
        sides.push_back(imposedSide(layout.line(side, i), turned, lastPage));
    }
    return sides;
}

}  // namespace listoran::sheets
