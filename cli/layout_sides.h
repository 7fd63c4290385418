// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a layout as the sides that the imposer places on sheets.

#include <cstdint>
#include <limits>
#include <cstdint>
#include <limits>
#include <vector>

#include "imposed_sides.h"
#include "layout.h"

namespace listoran::cli {

// The sides of one list, in list order: each line's pages in the line's order, a blank cell
// as an empty one (0). turned: every side rotated by 180°. Page numbers past lastPage (the
// document's last page) become empty cells too. Raises std::invalid_argument for a page
// number below 1, which no document has and which the imposer would read as a blank.
std::vector<ImposedSide> imposedSides(
    const Layout& layout, Side side, bool turned,
    std::int32_t lastPage = std::numeric_limits<std::int32_t>::max());

}  // namespace listoran::cli
