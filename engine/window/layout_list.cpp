// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/window/layout_list.h"

#include "engine/core/errors.h"
#include "engine/core/layout_text.h"

namespace listoran {

// Holds the layout lines of one side as ranges in a shared character buffer, and fills the front
// and back lists from a computed layout. Lookups go through one bounds-checked accessor, and each
// change of a flag updates the selected count that the print selection relies on.
void LayoutList::clear() {
    m_used = 0;
    m_lines.clear();
    m_selCount = 0;
    ++m_revision;
}

const LayoutList::Line& LayoutList::at(int index) const {
    if (index < 0 || index >= count()) throw ListIndexError(index);
    return m_lines[static_cast<std::size_t>(index)];
}

LayoutList::Line& LayoutList::at(int index) {
    // Casting const away is sound here because this overload runs on a non-const list.
    return const_cast<Line&>(static_cast<const LayoutList&>(*this).at(index));
}

std::string_view LayoutList::text(int index) const {
    const Line& line = at(index);
    return std::string_view(m_chars.data() + line.begin, line.end - line.begin);
}

bool LayoutList::selected(int index) const { return at(index).selected; }

std::optional<std::vector<int>> LayoutList::printedSelection() const {
    // No value means that nothing is selected, so a returned vector holds at least one index.
    if (m_selCount == 0) return std::nullopt;
    std::vector<int> lines;
    for (int i = 0; i < count(); ++i) {
        if (m_lines[static_cast<std::size_t>(i)].selected) lines.push_back(i);
    }
    return lines;
}

void LayoutList::setSelected(int index, bool selected) {
    Line& line = at(index);
    if (line.selected == selected) return;
    line.selected = selected;
    m_selCount += selected ? 1 : -1;
}

void fillLists(const Layout& layout, LayoutList& front, LayoutList& back) {
    for (auto [side, list] : {std::pair{Side::Front, &front}, std::pair{Side::Back, &back}}) {
        list->clear();
        const Layout::Lines lines = layout.lines(side);
        const Job job = layout.job();
        // The callback writes each line straight into the list's buffer, with no string in
        // between.
        list->addLines(
            lines.count(), maxLineTextSize(layout.cellCount()),
            [lines, job](int i, char* out) { return writeLineText(out, lines[i], job); });
    }
}

void BuildLayout(std::int32_t n1, std::int32_t n2, std::int32_t dn, bool Print2, LayoutList& front,
                 LayoutList& back) {
    // fillLists clears too, but it is reached after layoutOf returns; without these calls an error
    // there would leave the former job's lines showing.
    front.clear();
    back.clear();
    fillLists(layoutOf({.firstPage = n1, .lastPage = n2, .pagesPerSheet = dn, .twoSided = Print2}),
              front, back);
}

}  // namespace listoran
