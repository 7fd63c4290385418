#include "layout_list.h"

#include "errors.h"

namespace listoran {

void LayoutList::clear() {
    m_lines.clear();
    m_selCount = 0;
    ++m_revision;
}

void LayoutList::add(std::string line) {
    m_lines.push_back({std::move(line), false});
    ++m_revision;
}

void LayoutList::insertTop(std::string line) {
    m_lines.push_front({std::move(line), false});
    ++m_revision;
}

const LayoutList::Line& LayoutList::at(int index) const {
    if (index < 0 || index >= count()) throw ListIndexError(index);
    return m_lines[static_cast<std::size_t>(index)];
}

const std::string& LayoutList::text(int index) const { return at(index).text; }

bool LayoutList::selected(int index) const { return at(index).selected; }

void LayoutList::setSelected(int index, bool selected) {
    at(index);
    Line& line = m_lines[static_cast<std::size_t>(index)];
    if (line.selected == selected) return;
    line.selected = selected;
    m_selCount += selected ? 1 : -1;
}

}  // namespace listoran
