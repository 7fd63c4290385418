// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_coverage.h"

#include "checked.h"
#include "errors.h"
#include "layout.h"

namespace listoran {

// Finds the pages a two-sided job would drop by replaying the page order over the complete sides
// and noting which pages turn up. The refusal check is built on that list: an empty one lets the
// job through, and otherwise an error with both counts in its message is raised.
std::vector<std::int32_t> pagesLeftOut(std::int32_t n1, std::int32_t n2, std::int32_t dn,
                                       bool Print2) {
    const std::int32_t count = checkedAdd(checkedSub(n2, n1), 1);
    if (!Print2 || count < 1) return {};
    TwoSidedOrder order(n1, n2, dn);
    // Pages 1 to 9 with 2 on a side: 9 - 9 mod 2 = 8 steps are replayed, so one page stays
    // unlisted.
    const std::int32_t printed = count - truncMod(count, order.pagesPerSide());
    if (printed == count) return {};

    std::vector<bool> listed(static_cast<std::size_t>(count), false);
    for (std::int32_t i = 1; i <= printed; ++i) {
        const std::int32_t page = order.next();
        // The order may yield numbers outside the range, which would index past the vector.
        if (page >= n1 && page <= n2) listed[static_cast<std::size_t>(page - n1)] = true;
    }
    std::vector<std::int32_t> missing;
    for (std::int32_t k = 0; k < count; ++k) {
        if (!listed[static_cast<std::size_t>(k)]) missing.push_back(n1 + k);
    }
    return missing;
}

std::string lostPagesMessage(std::int32_t pageCount, std::int32_t pagesPerSide) {
    return "При двусторонней печати количество страниц в документе (" +
           std::to_string(pageCount) +
           ") должно быть кратно количеству страниц на одной стороне листа (" +
           std::to_string(pagesPerSide) + "), иначе часть страниц не попадёт ни в один список.";
}

void checkNoPagesLost(std::int32_t n1, std::int32_t n2, std::int32_t dn, bool Print2) {
    if (pagesLeftOut(n1, n2, dn, Print2).empty()) return;
    // Half of dn lies on one side: 4 per sheet gives 2.
    throw LostPagesError(lostPagesMessage(checkedAdd(checkedSub(n2, n1), 1), truncDiv(dn, 2)));
}

}  // namespace listoran
