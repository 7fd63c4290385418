// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the pages of one printed side stand on the sheet: a grid of equal cells filled in
// reading order, left to right, then top to bottom, as a print dialog's n-up fills a sheet.

#include <cstdint>

#include "paper_size.h"

namespace listoran::sheets {

// A rectangle in PDF coordinates: points, origin at the lower left of the sheet.
struct SheetRect {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
};

struct SheetGrid {
    int columns = 1;
    int rows = 1;

    int cells() const { return columns * rows; }
    // Two side by side and eight in two rows of four sit on a landscape sheet.
    bool landscape() const { return columns > rows; }
};

// The grid of one side: one-sided, a side carries all pagesPerSheet pages; two-sided, half of
// them. 1 page: 1 x 1 portrait; 2: 2 x 1 landscape; 4: 2 x 2 portrait; 8: 4 x 2 landscape.
// Raises std::invalid_argument for pagesPerSheet other than 2, 4 or 8.
SheetGrid sheetGrid(std::int32_t pagesPerSheet, bool twoSided);

// The sheet box: the paper turned to the grid's orientation.
PaperSize sheetBox(const SheetGrid& grid, const PaperSize& paper);

// Cell `index` (from 0, in reading order) of a sheet of size `sheet`.
SheetRect cellRect(const SheetGrid& grid, const PaperSize& sheet, int index);

}  // namespace listoran::sheets
