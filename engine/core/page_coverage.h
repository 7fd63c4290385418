// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a layout lists every page of its job.
//
// A two-sided job whose page count is no multiple of the pages on one side has an incomplete
// last side, which the layout leaves out: pages 1 to 9 with 4 per sheet list no page 5.
// Printing from such lists would lose pages without a word, so the window and the command-line
// tool refuse to build them and say why.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/layout.h"

namespace listoran {

// The pages from the job's first to its last that stand on no side of the layout, in
// ascending order. Empty for every one-sided layout and every page count below 1.
std::vector<std::int32_t> pagesLeftOut(const Layout& layout);

// The message that refuses such a build: pageCount pages, pagesPerSide pages on one side.
std::string lostPagesMessage(std::int32_t pageCount, std::int32_t pagesPerSide);

// Raises LostPagesError with that message when the layout leaves pages out.
void checkNoPagesLost(const Layout& layout);

}  // namespace listoran
