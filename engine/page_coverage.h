// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a layout lists every page of the document.
//
// A two-sided job whose page count is no multiple of the pages on one side has an incomplete
// last side, which BuildLayout drops: pages 1 to 9 with 4 per sheet list no page 5. Printing
// from such lists would lose pages without a word, so the window and the command-line tool
// refuse to build them and say why.

#include <cstdint>
#include <string>
#include <vector>

namespace listoran {

// The pages from n1 to n2 that BuildLayout(n1, n2, dn, Print2, ...) would list in no line,
// in ascending order. Empty for every one-sided job and every page count below 1.
std::vector<std::int32_t> pagesLeftOut(std::int32_t n1, std::int32_t n2, std::int32_t dn,
                                       bool Print2);

// The message that refuses such a build: pageCount pages, pagesPerSide pages on one side.
std::string lostPagesMessage(std::int32_t pageCount, std::int32_t pagesPerSide);

// Raises LostPagesError with that message when the layout would leave pages out.
void checkNoPagesLost(std::int32_t n1, std::int32_t n2, std::int32_t dn, bool Print2);

}  // namespace listoran
