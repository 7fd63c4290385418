// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's two lists of layout lines, each line with its selected flag, and the build that
// fills them from a job.
//
// All lines' characters live in one buffer that is kept between builds, so emptying the list
// and filling it again allocates nothing once the buffer has grown.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/layout.h"

namespace listoran {

class LayoutList {
public:
    void clear();
    // Adds `count` lines at the end, written in place: write(i, out) puts the characters of the
    // i-th of them at out and returns their end; all of them take at most maxSize characters.
    // A build adds a thousand lines at once, so what a line needs is looked up once for all.
    template <typename Write>
    void addLines(int count, std::size_t maxSize, Write&& write) {
        if (count == 0) return;
        if (m_chars.size() - m_used < maxSize) m_chars.resize(2 * m_chars.size() + maxSize);
        const std::size_t first = m_lines.size();
        m_lines.resize(first + static_cast<std::size_t>(count));
        char* const chars = m_chars.data();
        Line* line = m_lines.data() + first;
        std::size_t used = m_used;
        for (int i = 0; i < count; ++i, ++line) {
            const std::size_t begin = used;
            used = static_cast<std::size_t>(write(i, chars + begin) - chars);
            *line = {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(used), false};
        }
        m_used = used;
        ++m_revision;
    }

    int count() const { return static_cast<int>(m_lines.size()); }
    // Valid until the list changes.
    std::string_view text(int index) const;

    // Raise "List index out of bounds (i)" for an index outside the list.
    bool selected(int index) const;
    void setSelected(int index, bool selected);
    int selCount() const { return m_selCount; }
    // What a print of this list takes: its selected lines in list order, or nothing when none
    // is selected, and then the whole list prints.
    std::optional<std::vector<int>> printedSelection() const;

    // Changes whenever lines are added or removed, so a view can tell when to reload them.
    std::uint64_t revision() const { return m_revision; }

private:
    struct Line {
        std::uint32_t begin;
        std::uint32_t end;
        bool selected;
    };
    Line& at(int index);
    const Line& at(int index) const;

    std::vector<char> m_chars;  // the first m_used are the lines' characters; the rest is room
    std::size_t m_used = 0;
    std::vector<Line> m_lines;
    int m_selCount = 0;
    std::uint64_t m_revision = 0;
};

// Empties both lists and fills them with the lines of the layout's two lists.
void fillLists(const Layout& layout, LayoutList& front, LayoutList& back);

// Empties both lists, lays out the job of pages n1 to n2, dn (2, 4 or 8) to a sheet, two-sided
// when Print2, and fills the lists with its lines. Every n1, n2 is accepted (see layoutOf).
//
//   BuildLayout(1, 8, 4, true, front, back);
//   // front: "8,1," "6,3,"     (sheet fronts, sheet 1 first)
//   // back:  "4,5," "2,7,"     (sheet backs, last sheet first, for feeding the stack back)
//
// The lists are filled only from a complete layout, so an integer overflow leaves them empty.
// Filling them line by line would leave the same: no job overflows after its first line is
// complete (two-sided, the page count or the first block's arithmetic overflows first;
// one-sided, only past 2^31 pages).
void BuildLayout(std::int32_t n1, std::int32_t n2, std::int32_t dn, bool Print2, LayoutList& front,
                 LayoutList& back);

}  // namespace listoran
