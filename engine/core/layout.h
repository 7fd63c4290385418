// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which pages of a job go on each side of each printed sheet, as numbers.
//
//   const Layout layout = layoutOf({.firstPage = 1, .lastPage = 8, .pagesPerSheet = 4,
//                                   .twoSided = true});
//   // sheet 0: front 8 1, back 2 7          sheet 1: front 6 3, back 4 5
//   // front list: the fronts in sheet order      {8 1} {6 3}
//   // back list:  the backs, last sheet first    {4 5} {2 7}
//
// The back list runs from the last sheet to the first because the printed stack goes back
// into the printer upside down for the backs: front line i and back line B - 1 - i (B: the
// back list's line count) are the two sides of one sheet. The window shows the two lists,
// the command line prints them, and the PDF writer copies pages in their order; the text of
// a line comes from layout_text.h.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/job.h"

namespace listoran {

enum class Side { Front, Back };

inline Side otherSide(Side s) { return s == Side::Front ? Side::Back : Side::Front; }

// One place for a page on a side of a sheet: the number of the document page printed there,
// or no value for a blank cell, where nothing is printed (padding up to a whole sheet).
// Page numbers may be zero or negative (a page field can be typed so, and the layout takes
// every pair of pages), so no number could stand for a blank.
using Cell = std::optional<std::int32_t>;

// The sheets of a job in printing order, each with its front and, two-sided, its back. Every
// sheet of a two-sided layout has a back except perhaps the last, when the pages end after
// its front; no sheet of a one-sided layout has a back.
class Layout {
public:
    // No sheets yet.
    explicit Layout(const Job& job = {}) : m_job(job) {}

    const Job& job() const { return m_job; }

    int sheetCount() const { return m_job.twoSided ? (sideCount() + 1) / 2 : sideCount(); }
    // Raise std::out_of_range for a sheet that the layout does not have.
    std::span<const Cell> front(int sheet) const {
        checkSheet(sheet);
        return side(m_job.twoSided ? 2 * sheet : sheet);
    }
    bool hasBack(int sheet) const {
        checkSheet(sheet);
        return m_job.twoSided && 2 * sheet + 1 < sideCount();
    }
    // Empty for a sheet without a back.
    std::span<const Cell> back(int sheet) const {
        return hasBack(sheet) ? side(2 * sheet + 1) : std::span<const Cell>();
    }

    // The lists as the user works through them: the front list holds one line per sheet, its
    // front; the back list one line per back, the last sheet's first. line() raises "List index
    // out of bounds (i)" for an index outside the list.
    int lineCount(Side s) const {
        if (s == Side::Front) return sheetCount();
        return m_job.twoSided ? sideCount() / 2 : 0;
    }
    std::span<const Cell> line(Side s, int index) const {
        const int count = lineCount(s);
        if (index < 0 || index >= count) throwListIndexError(index);
        return lines(s)[index];
    }

    // One list's lines, for going through all of them: a copy of where they are, so that the
    // lines of a whole list are found without looking them up in the layout each time. Valid
    // until the layout changes.
    class Lines {
    public:
        int count() const { return m_count; }
        // No check of the index.
        std::span<const Cell> operator[](int index) const {
            const int side = m_first + m_step * index;
            const std::uint32_t begin = side == 0 ? 0 : m_sideEnds[side - 1];
            return {m_cells + begin, m_sideEnds[side] - begin};
        }

    private:
        friend class Layout;
        const Cell* m_cells;
        const std::uint32_t* m_sideEnds;
        int m_count;
        int m_first;  // the side of line 0
        int m_step;   // from the side of one line to that of the next
    };
    Lines lines(Side s) const {
        Lines l;
        l.m_cells = m_cells.data();
        l.m_sideEnds = m_sideEnds.data();
        l.m_count = lineCount(s);
        if (s == Side::Back) {
            l.m_first = 2 * l.m_count - 1;  // the last sheet's back
            l.m_step = -2;
        } else {
            l.m_first = 0;
            l.m_step = m_job.twoSided ? 2 : 1;
        }
        return l;
    }

    // The cells on all sides of all sheets.
    std::size_t cellCount() const { return m_sideEnds.empty() ? 0 : m_sideEnds.back(); }

    // Building, one side after the other: a front, then (two-sided) its back, then the next
    // sheet's front. Cells go to the side being filled until endSide() completes it; cells of
    // a side that is never completed are not part of the layout.
    void clear(const Job& job);  // keeps the storage for the next build
    void reserve(std::size_t cells, std::size_t sides);
    void add(Cell cell) { m_cells.push_back(cell); }
    void endSide() { m_sideEnds.push_back(static_cast<std::uint32_t>(m_cells.size())); }

private:
    int sideCount() const { return static_cast<int>(m_sideEnds.size()); }
    std::span<const Cell> side(int index) const {
        const auto i = static_cast<std::size_t>(index);
        const std::uint32_t begin = i == 0 ? 0 : m_sideEnds[i - 1];
        return {m_cells.data() + begin, m_sideEnds[i] - begin};
    }
    void checkSheet(int sheet) const;
    [[noreturn]] static void throwListIndexError(int index);

    Job m_job;
    std::vector<Cell> m_cells;
    // Where each completed side ends in m_cells. One-sided, side s is the front of sheet s;
    // two-sided, side 2t is the front of sheet t and side 2t + 1 its back.
    std::vector<std::uint32_t> m_sideEnds;
};

// The layout of a job. Pages in order, pagesPerSide() to a side, one-sided; two-sided, the
// booklet order: with 2 pages per sheet the pages alternate front and back; with 4 or 8 the
// pages come in blocks of pagesPerSide() / 2 that are taken alternately from the end and from
// the start of the document, so that the folded stack reads in order.
//
// Two-sided, sheetsPerSignature > 0 splits the pages into booklets of that many sheets, their
// ranges following each other (the last may be shorter), each laid out as a job of its own
// range; their sheets follow each other, so the front list holds the booklets' fronts in
// order and the back list their backs, last booklet first. padToSheet adds blank cells after
// the last page up to a whole sheet, where they fall in the booklet order of the longer range;
// the document's own pages after the last never take them. One-sided, both are ignored.
//
// Every pair of pages is accepted. One-sided, a last sheet takes the pages that are left,
// and a page count that is zero or below but no multiple of the pages per side gives one
// sheet with an empty front. Two-sided, the pages of an incomplete last side are left out
// (see pagesLeftOut). Raises std::invalid_argument unless pagesPerSheet is 2, 4 or 8, and
// IntegerOverflowError when a page number or a position in the job leaves the 32-bit range.
Layout layoutOf(const Job& job);
// The same into an existing layout, reusing its storage.
void layOut(const Job& job, Layout& layout);

}  // namespace listoran
