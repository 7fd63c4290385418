// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet_grid.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "job.h"

namespace listoran::sheets {

SheetGrid sheetGrid(std::int32_t pagesPerSheet, bool twoSided) {
    if (!isPagesPerSheet(pagesPerSheet)) {
        throw std::invalid_argument("страниц на листе может быть 2, 4 или 8, а не " +
                                    std::to_string(pagesPerSheet));
    }
    switch (twoSided ? pagesPerSheet / 2 : pagesPerSheet) {
        case 1:
            return {1, 1};
        case 2:
            return {2, 1};
        case 4:
            return {2, 2};
        default:
            return {4, 2};
    }
}

PaperSize sheetBox(const SheetGrid& grid, const PaperSize& paper) {
    const double shortSide = std::min(paper.width, paper.height);
    const double longSide = std::max(paper.width, paper.height);
    return grid.landscape() ? PaperSize{longSide, shortSide} : PaperSize{shortSide, longSide};
}

SheetRect cellRect(const SheetGrid& grid, const PaperSize& sheet, int index) {
    const double width = sheet.width / grid.columns;
    const double height = sheet.height / grid.rows;
    const int column = index % grid.columns;
    const int row = index / grid.columns;
    const double top = sheet.height - row * height;
    return {column * width, top - height, (column + 1) * width, top};
}

}  // namespace listoran::sheets
