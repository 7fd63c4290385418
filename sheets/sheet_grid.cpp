// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/sheet_grid.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "engine/core/job.h"

namespace listoran::sheets {

namespace {

// The grids of one side for each count of pages on a sheet. Right-bound sides take the
// left-bound grids, each row filled from its right.
struct SheetGrids {
    std::int32_t pagesPerSheet;
    SheetGrid oneSided;  // all the sheet's pages on its one side, in reading order
    SheetGrid leftBound;
    // The sheet folds across its middle parallel to its short edges, so a page's top meets
    // the fold: wide pages stand one above the other.
    SheetGrid topBound;
};

constexpr std::array kGrids{
    SheetGrids{2, {2, 1, true}, {1, 1, false}, {1, 1, false}},
    SheetGrids{4, {2, 2, false}, {2, 1, true}, {1, 2, false}},
    SheetGrids{8, {4, 2, true}, {2, 2, false}, {2, 2, true, true}},
};

// Every count of pages a sheet can carry has its grids, each with a cell for every page of a
// side: a new count without them fails the build here.
constexpr bool gridsFitTheChoices() {
    if (kGrids.size() != kPagesPerSheetChoices.size()) return false;
    for (std::size_t k = 0; k < kGrids.size(); ++k) {
        const SheetGrids& grids = kGrids[k];
        if (grids.pagesPerSheet != kPagesPerSheetChoices[k]) return false;
        if (grids.oneSided.cells() != grids.pagesPerSheet) return false;
        if (grids.leftBound.cells() * 2 != grids.pagesPerSheet) return false;
        if (grids.topBound.cells() * 2 != grids.pagesPerSheet) return false;
    }
    return true;
}
static_assert(gridsFitTheChoices());

}  // namespace

SheetGrid sheetGrid(std::int32_t pagesPerSheet, bool twoSided, Binding binding) {
    const auto grids = std::find_if(kGrids.begin(), kGrids.end(), [&](const SheetGrids& g) {
        return g.pagesPerSheet == pagesPerSheet;
    });
    if (grids == kGrids.end()) {
        throw std::invalid_argument("страниц на листе может быть 2, 4 или 8, а не " +
                                    std::to_string(pagesPerSheet));
    }
    if (!twoSided) return grids->oneSided;
    if (binding == Binding::Top) return grids->topBound;
    SheetGrid grid = grids->leftBound;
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
