// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A print job: which pages of a document are printed, how many go on one printed sheet, and
// whether they go on one side of each sheet or on both (a booklet).

#include <array>
#include <cstdint>

#include "engine/core/checked.h"

namespace listoran {

// The pages one printed sheet can carry, in the order the window offers them.
inline constexpr std::array<std::int32_t, 3> kPagesPerSheetChoices{2, 4, 8};

constexpr bool isPagesPerSheet(std::int32_t n) {
    for (const std::int32_t choice : kPagesPerSheetChoices) {
        if (n == choice) return true;
    }
    return false;
}

struct Job {
    std::int32_t firstPage = 1;
    std::int32_t lastPage = 1;
    std::int32_t pagesPerSheet = 2;  // one of kPagesPerSheetChoices
    bool twoSided = false;
    // Two-sided only. Blank cells after the last page up to the next whole sheet, so that a
    // page count that is no multiple of the pages per sheet still prints every page and folds
    // in order.
    bool padToSheet = false;
    // Two-sided only: the job split into booklets of this many sheets each, folded apart and
    // stacked; 0 for one booklet of the whole job.
    std::int32_t sheetsPerSignature = 0;

    bool operator==(const Job&) const = default;
};

// lastPage - firstPage + 1: zero or negative when the last page comes before the first.
// Raises IntegerOverflowError when that leaves the 32-bit range.
inline std::int32_t pageCount(const Job& job) {
    return checkedAdd(checkedSub(job.lastPage, job.firstPage), 1);
}

// The pages on one side of a sheet: all of the sheet's pages one-sided, half of them two-sided.
inline std::int32_t pagesPerSide(const Job& job) {
    return job.twoSided ? truncDiv(job.pagesPerSheet, 2) : job.pagesPerSheet;
}

}  // namespace listoran
