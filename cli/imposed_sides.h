// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed sides that an imposed document is made of, one page of the document each, and
// their order in a document for a printer with a duplexer.

#include <cstdint>
#include <vector>

namespace listoran::cli {

// One side of a printed sheet: the source pages (numbers from 1) in the order they fill the
// side's cells, the order of the side's layout line; 0 leaves a cell empty, and so do the
// cells after the last number. No pages at all: an empty side.
struct ImposedSide {
    std::vector<std::int32_t> pages;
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

}  // namespace listoran::cli
