// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/page_coverage.h"

#include "engine/core/errors.h"

namespace listoran {

std::vector<std::int32_t> pagesLeftOut(const Layout& layout) {
    const Job& job = layout.job();
    const std::int32_t count = pageCount(job);
    // Must come before the cast below, which would turn a negative count into a huge size.
    if (count < 1) return {};
    // One flag per page of the job, indexed by its distance from firstPage, so zero and negative
    // page numbers work too.
    std::vector<bool> listed(static_cast<std::size_t>(count), false);
    for (int sheet = 0; sheet < layout.sheetCount(); ++sheet) {
        // back() gives an empty span for a sheet without a back, so one-sided layouts need no case
        // of their own.
        for (auto side : {layout.front(sheet), layout.back(sheet)}) {
            for (const Cell& cell : side) {
                // Blank padding cells are skipped, and the range test keeps the index inside
                // listed.
                if (cell && *cell >= job.firstPage && *cell <= job.lastPage) {
                    listed[static_cast<std::size_t>(*cell - job.firstPage)] = true;
                }
            }
        }
    }
    std::vector<std::int32_t> missing;
    for (std::int32_t k = 0; k < count; ++k) {
        // For pages 1 to 9 with 4 per sheet, only listed[4] stays false, which gives page 5.
        if (!listed[static_cast<std::size_t>(k)]) missing.push_back(job.firstPage + k);
    }
    return missing;
}

std::string lostPagesMessage(std::int32_t pageCount, std::int32_t pagesPerSide) {
    return "При двусторонней печати количество страниц в документе (" +
           std::to_string(pageCount) +
           ") должно быть кратно количеству страниц на одной стороне листа (" +
           std::to_string(pagesPerSide) + "), иначе часть страниц не попадёт ни в один список.";
}

void checkNoPagesLost(const Layout& layout) {
    if (pagesLeftOut(layout).empty()) return;
    throw LostPagesError(lostPagesMessage(pageCount(layout.job()), pagesPerSide(layout.job())));
}

}  // namespace listoran
