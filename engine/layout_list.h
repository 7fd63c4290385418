#pragma once
// One list of layout lines, each with its selected flag: the front list or the back list.
//
// All lines' characters live in one buffer that is kept between builds, so emptying the list
// and filling it again allocates nothing once the buffer has grown. Lines inserted at the top
// are kept in insertion order and read from the end, so the back list, which is built from the
// bottom up, costs linear time in its length.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace listoran {

class LayoutList {
public:
    void clear();
    void add(std::string_view line);        // as the new last line
    void insertTop(std::string_view line);  // before the current first line

    int count() const { return static_cast<int>(m_top.size() + m_bottom.size()); }
    // Valid until the list changes.
    std::string_view text(int index) const;

    // Raise "List index out of bounds (i)" for an index outside the list.
    bool selected(int index) const;
    void setSelected(int index, bool selected);
    int selCount() const { return m_selCount; }

    // Changes whenever lines are added or removed, so a view can tell when to reload them.
    std::uint64_t revision() const { return m_revision; }

private:
    struct Line {
        std::uint32_t begin;
        std::uint32_t end;
        bool selected;
    };
    Line store(std::string_view line);
    Line& at(int index);
    const Line& at(int index) const;

    std::string m_chars;
    std::vector<Line> m_top;     // inserted at the top: the last one is line 0
    std::vector<Line> m_bottom;  // added at the end, in order
    int m_selCount = 0;
    std::uint64_t m_revision = 0;
};

}  // namespace listoran
