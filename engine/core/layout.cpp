// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/layout.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/checked.h"
#include "engine/core/errors.h"

namespace listoran {

namespace {

// The pages of a two-sided job in printing order: positions 1, 2, ... N = page count print the
// pages that next() returns, a side's worth after another. With 4 or 8 pages per sheet the
// positions come in blocks of h = pages per side / 2 consecutive pages, which the booklet order
// takes alternately from the end and from the start of the document.
class BookletOrder {
public:
    explicit BookletOrder(const Job& job)
        : m_n1(job.firstPage), m_n2(job.lastPage), m_h(truncDiv(pagesPerSide(job), 2)) {
        m_ns = m_h > 0 ? checkedSub(m_n2, m_h) : checkedSub(m_n1, 1);
    }

    // The page printed at the next position.
    //
    // At the end of block m (position i = m h, pages per side 2h) the next block starts at
    // n1 + (i div 2h) h when (h + i) div 2h is odd, else at n2 - (i div 2h) h - h + 1. Here
    // i div 2h is m div 2 and (h + i) div 2h is (m + 1) div 2, so the block count gives both
    // without a division.
    std::int32_t next() {
        m_ns = checkedAdd(m_ns, 1);
        const std::int32_t page = m_ns;
        if (m_h > 0 && ++m_inBlock == m_h) {
            m_inBlock = 0;
            m_blocks = checkedAdd(m_blocks, 1);
            const std::int32_t offset = checkedMul(m_blocks / 2, m_h);
            if ((m_blocks + 1) / 2 % 2 != 0) {
                m_ns = checkedSub(checkedAdd(m_n1, offset), 1);
            } else {
                m_ns = checkedSub(checkedSub(m_n2, offset), m_h);
            }
        }
        return page;
    }

private:
    std::int32_t m_n1;
    std::int32_t m_n2;
    std::int32_t m_h;            // block length: 0 for 2 pages per sheet (no blocks)
    std::int32_t m_ns;           // one less than the page to print next
    std::int32_t m_inBlock = 0;  // positions printed of the current block
    std::int32_t m_blocks = 0;   // blocks completed
};

void layOutOneSided(const Job& job, Layout& layout) {
    const std::int32_t n1 = job.firstPage;
    const std::int32_t n2 = job.lastPage;
    const std::int32_t np = pagesPerSide(job);
    if (n1 <= n2) {
        std::int32_t sheetStart = 0;  // the position of the last page of the previous sheet
        for (std::int32_t i = n1;; ++i) {
            // The page's position in the job, i - n1 + 1, decides where a sheet ends, and like
            // every sum of the layout it must fit in 32 bits. Counting from the previous
            // sheet's end saves a division.
            const std::int32_t position = checkedAdd(checkedSub(i, n1), 1);
            layout.add(i);
            if (position - sheetStart == np) {
                layout.endSide();
                sheetStart = position;
            }
            if (i == n2) break;
        }
    }
    // The unfinished last sheet, even when it is empty.
    if (truncMod(pageCount(job), np) != 0) layout.endSide();
}

// One booklet: the pages first..last in the booklet order, padded to a whole sheet when the
// job asks for it.
void layOutBooklet(const Job& job, std::int32_t first, std::int32_t last, Layout& layout) {
    Job booklet = job;
    booklet.firstPage = first;
    booklet.lastPage = last;
    std::int32_t count = pageCount(booklet);
    if (count < 1) return;
    const std::int32_t shortOfSheet = count % job.pagesPerSheet;
    if (job.padToSheet && shortOfSheet != 0) {
        count = checkedAdd(count, job.pagesPerSheet - shortOfSheet);
        booklet.lastPage = checkedAdd(first, count - 1);
    }
    BookletOrder order(booklet);
    const std::int32_t np = pagesPerSide(job);
    const std::int32_t sides = count / np;  // complete sides
    for (std::int32_t side = 0; side < sides; ++side) {
        for (std::int32_t k = 0; k < np; ++k) {
            const std::int32_t page = order.next();
            layout.add(page <= last ? Cell(page) : Cell());
        }
        layout.endSide();
    }
    // The pages of an incomplete last side are left out, but their positions are still
    // worked out, and so still checked for overflow.
    for (std::int32_t k = count % np; k > 0; --k) order.next();
}

void layOutTwoSided(const Job& job, Layout& layout) {
    const std::int32_t count = pageCount(job);
    if (count < 1) return;
    const std::int64_t perBooklet = job.sheetsPerSignature > 0
                                        ? std::int64_t{job.sheetsPerSignature} * job.pagesPerSheet
                                        : count;
    for (std::int64_t start = 0; start < count; start += perBooklet) {
        const std::int64_t length = std::min<std::int64_t>(perBooklet, count - start);
        const auto first = static_cast<std::int32_t>(job.firstPage + start);
        layOutBooklet(job, first, static_cast<std::int32_t>(first + length - 1), layout);
    }
}

}  // namespace

void Layout::clear(const Job& job) {
    m_job = job;
    m_cells.clear();
    m_sideEnds.clear();
}

void Layout::reserve(std::size_t cells, std::size_t sides) {
    m_cells.reserve(cells);
    m_sideEnds.reserve(sides);
}

void Layout::checkSheet(int sheet) const {
    if (sheet < 0 || sheet >= sheetCount()) throw std::out_of_range("sheet index");
}

void Layout::throwListIndexError(int index) { throw ListIndexError(index); }

void layOut(const Job& job, Layout& layout) {
    if (!isPagesPerSheet(job.pagesPerSheet)) {
        throw std::invalid_argument("pages per sheet: 2, 4 or 8");
    }
    layout.clear(job);
    // Room for every page at once, up to a limit, so that a job of billions of pages fails on
    // its overflow check (or runs out of memory as it goes) rather than on this reservation.
    constexpr std::int64_t kMostReserved = 1 << 20;
    const std::int64_t pages =
        std::clamp<std::int64_t>(std::int64_t{job.lastPage} - job.firstPage + 1, 0, kMostReserved);
    layout.reserve(static_cast<std::size_t>(pages),
                   static_cast<std::size_t>(pages / pagesPerSide(job) + 1));
    if (job.twoSided) {
        layOutTwoSided(job, layout);
    } else {
        layOutOneSided(job, layout);
    }
}

Layout layoutOf(const Job& job) {
    Layout layout;
    layOut(job, layout);
    return layout;
}

}  // namespace listoran
