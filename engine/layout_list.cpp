// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_list.h"

#include "errors.h"

namespace listoran {

// Turns a line index into a stored line and keeps the flag count in step with the flags. Clearing
// sets the character count to zero but leaves the buffer allocated.
void LayoutList::clear() {
    m_used = 0;
    m_top.clear();
    m_bottom.clear();
    m_selCount = 0;
    ++m_revision;
}

// The top lines come first, read backwards: with three in m_top, index 0 is m_top[2] and index 3
// is m_bottom[0].
const LayoutList::Line& LayoutList::at(int index) const {
    if (index < 0 || index >= count()) throw ListIndexError(index);
    const auto i = static_cast<std::size_t>(index);
    return i < m_top.size() ? m_top[m_top.size() - 1 - i] : m_bottom[i - m_top.size()];
}

LayoutList::Line& LayoutList::at(int index) {
    return const_cast<Line&>(static_cast<const LayoutList&>(*this).at(index));
}

std::string_view LayoutList::text(int index) const {
    const Line& line = at(index);
    return std::string_view(m_chars.data() + line.begin, line.end - line.begin);
}

bool LayoutList::selected(int index) const { return at(index).selected; }

void LayoutList::setSelected(int index, bool selected) {
    Line& line = at(index);
    // Setting a flag to its present value must not count twice.
    if (line.selected == selected) return;
    line.selected = selected;
    m_selCount += selected ? 1 : -1;
}

}  // namespace listoran
