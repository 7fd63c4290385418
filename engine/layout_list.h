#pragma once
// One list of layout lines, each with its selected flag: the front list or the back list.
// Lines can be inserted at the top in constant time, so the back list, which is built
// from the bottom up, costs linear time in its length.

#include <cstdint>
#include <deque>
#include <string>

namespace listoran {

class LayoutList {
public:
    void clear();
    void add(std::string line);        // as the new last line
    void insertTop(std::string line);  // before the current first line

    int count() const { return static_cast<int>(m_lines.size()); }
    const std::string& text(int index) const;

    // Raise "List index out of bounds (i)" for an index outside the list.
    bool selected(int index) const;
    void setSelected(int index, bool selected);
    int selCount() const { return m_selCount; }

    // Changes whenever lines are added or removed, so a view can tell when to reload them.
    std::uint64_t revision() const { return m_revision; }

private:
    struct Line {
        std::string text;
        bool selected = false;
    };
    const Line& at(int index) const;

    std::deque<Line> m_lines;
    int m_selCount = 0;
    std::uint64_t m_revision = 0;
};

}  // namespace listoran
