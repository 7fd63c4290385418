// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the pages of one printed side stand on the sheet: a grid of equal cells that a layout
// line fills in order. Left-bound sides and one-sided sheets fill it in reading order, left to
// right, then top to bottom, as a print dialog's n-up fills a sheet; right-bound sides fill
// each row right to left; top-bound sides stand their pages one above the other.
//
//   sheetGrid(4, true, Binding::Right)  // 2 x 1 landscape: "16,1," shows 1 left of 16

#include <cstdint>

#include "sheets/binding.h"
#include "sheets/paper_size.h"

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
    bool landscape = false;    // the sheet stands wider than high
    bool byColumns = false;    // a line fills the first column top to bottom, then the next
    bool rightToLeft = false;  // a line fills each row from its right

    constexpr int cells() const { return columns * rows; }
};

// The grid of one side: one-sided, a side carries all pagesPerSheet pages in reading order
// (the binding does not matter); two-sided, half of them, placed for the binding.
//   left:  1 page: 1 x 1 portrait; 2: 2 x 1 landscape; 4: 2 x 2 portrait, row by row.
//   right: the same grids, each row filled right to left.
//   top:   1 page: 1 x 1 portrait; 2: 1 x 2 portrait, the first page on top; 4: 2 x 2
//          landscape, column by column, so that a pair of pages stands one above the other.
// One-sided: 2: 2 x 1 landscape; 4: 2 x 2 portrait; 8: 4 x 2 landscape.
// Raises std::invalid_argument for pagesPerSheet other than 2, 4 or 8.
SheetGrid sheetGrid(std::int32_t pagesPerSheet, bool twoSided, Binding binding = Binding::Left);

// The sheet box: the paper turned to the grid's orientation.
PaperSize sheetBox(const SheetGrid& grid, const PaperSize& paper);

// Cell `index` (from 0, in the order a line fills the grid) of a sheet of size `sheet` whose
// edges keep `margin` points free: the cells share what is left.
SheetRect cellRect(const SheetGrid& grid, const PaperSize& sheet, int index, double margin = 0);

}  // namespace listoran::sheets
