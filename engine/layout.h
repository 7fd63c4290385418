// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which pages go on each side of each printed sheet.
//
//   BuildLayout(1, 8, 4, true, front, back);
//   // front: "8,1," "6,3,"     (sheet fronts, sheet 1 first)
//   // back:  "4,5," "2,7,"     (sheet backs, last sheet first, for feeding the stack back)

#include <cstdint>

#include "layout_list.h"

namespace listoran {

// Empties both lists and fills the front list (and, two-sided, the back list) with one line
// per printed side: page numbers each followed by a comma, except that one-sided no comma
// follows the last page. dn is the pages per sheet: 2, 4 or 8. Every n1, n2 is accepted; a
// two-sided job whose page count is no multiple of the pages per side drops the pages of its
// incomplete last side (see pagesLeftOut).
void BuildLayout(std::int32_t n1, std::int32_t n2, std::int32_t dn, bool Print2,
                 LayoutList& front, LayoutList& back);

// The pages of a two-sided job in printing order: positions 1, 2, ... N = n2 - n1 + 1 print
// the pages that next() returns, side after side, pages per side dn div 2. With 4 or 8 pages
// per sheet the positions come in blocks of (dn div 2) div 2 consecutive pages that the booklet
// order takes alternately from the end and from the start of the document.
class TwoSidedOrder {
public:
    TwoSidedOrder(std::int32_t n1, std::int32_t n2, std::int32_t dn);
    // The page printed at the next position, 1, 2, 3 ... in turn.
    std::int32_t next();
    std::int32_t pagesPerSide() const { return m_np; }

private:
    std::int32_t m_n1;
    std::int32_t m_n2;
    std::int32_t m_np;
    std::int32_t m_h;   // block length: 0 for 2 pages per sheet (no blocks)
    std::int32_t m_ns;  // one less than the page to print next
    std::int32_t m_inBlock = 0;  // positions printed of the current block
    std::int32_t m_blocks = 0;   // blocks completed
};

}  // namespace listoran
