// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed sides that an imposed document is made of, one page of the document each, and
// their order in a document for a printer with a duplexer.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/layout.h"

namespace listoran::sheets {

// One side of a printed sheet: the source pages (numbers from 1) in the order they fill the
// side's cells, the order of the side's layout line; a blank cell stays empty, and so do the
// cells after the last one. No cells at all: an empty side.
struct ImposedSide {
    std::vector<Cell> pages;
    bool turned = false;  // rotated by 180° on the sheet

    bool operator==(const ImposedSide&) const = default;
};

// Front, back, front, back ... in sheet order, for a printer that prints both sides of each
// sheet in one pass. fronts: the fronts in sheet order; backs: the backs in the order of the
// back list, last sheet first. When the last sheet has no back (the back list is one line
// shorter), it gets an empty back, so every sheet still takes two pages.
// Raises std::invalid_argument when there are more backs than fronts.
std::vector<ImposedSide> duplexSides(const std::vector<ImposedSide>& fronts,
                                     const std::vector<ImposedSide>& backs);

// One side from its layout line: pages past lastPage become blank cells. Raises
// std::invalid_argument for a page number below 1, which no document has.
ImposedSide imposedSide(std::span<const Cell> cells, bool turned, std::int32_t lastPage);

// The sides of one list, in list order: each line's cells in the line's order. turned: every
// side rotated by 180°. Page numbers past lastPage (the document's last page) become blank
// cells. Raises std::invalid_argument for a page number below 1, which no document has.
std::vector<ImposedSide> imposedSides(
    const Layout& layout, Side side, bool turned,
    std::int32_t lastPage = std::numeric_limits<std::int32_t>::max());

}  // namespace listoran::sheets
