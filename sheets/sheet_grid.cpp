// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet_grid.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "job.h"

namespace listoran::sheets {

SheetGrid sheetGrid(std::int32_t pagesPerSheet, bool twoSided, Binding binding) {
    if (!isPagesPerSheet(pagesPerSheet)) {
        throw std::invalid_argument("страниц на листе может быть 2, 4 или 8, а не " +
                                    std::to_string(pagesPerSheet));
    }
    const int perSide = twoSided ? pagesPerSheet / 2 : pagesPerSheet;
    if (!twoSided) binding = Binding::Left;
    if (binding == Binding::Top) {
        // The sheet folds across its middle parallel to its short edges, so a page's top
        // meets the fold: wide pages stand one above the other.
        switch (perSide) {
            case 1:
                return {1, 1, false};
            case 2:
                return {1, 2, false};
            default:
                return {2, 2, true, true};
        }
    }
    SheetGrid grid;
    switch (perSide) {
        case 1:
            grid = {1, 1, false};
            break;
        case 2:
            grid = {2, 1, true};
            break;
        case 4:
            grid = {2, 2, false};
            break;
        default:
            grid = {4, 2, true};
            break;
    }
    grid.rightToLeft = binding == Binding::Right;
    return grid;
}

PaperSize sheetBox(const SheetGrid& grid, const PaperSize& paper) {
    const double shortSide = std::min(paper.width, paper.height);
    const double longSide = std::max(paper.width, paper.height);
    return grid.landscape ? PaperSize{longSide, shortSide} : PaperSize{shortSide, longSide};
}

SheetRect cellRect(const SheetGrid& grid, const PaperSize& sheet, int index, double margin) {
    const double width = (sheet.width - 2 * margin) / grid.columns;
    const double height = (sheet.height - 2 * margin) / grid.rows;
    int column = grid.byColumns ? index / grid.rows : index % grid.columns;
    const int row = grid.byColumns ? index % grid.rows : index / grid.columns;
    if (grid.rightToLeft) column = grid.columns - 1 - column;
    const double left = margin + column * width;
    const double top = sheet.height - margin - row * height;
    return {left, top - height, left + width, top};
}

}  // namespace listoran::sheets
