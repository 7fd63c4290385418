// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One list of layout lines, each with its selected flag: the front list or the back list.
//
// All lines' characters live in one buffer that is kept between builds, so emptying the list
// and filling it again allocates nothing once the buffer has grown. Lines inserted at the top
// are kept in insertion order and read from the end, so the back list, which is built from the
// bottom up, costs linear time in its length.

#include <cstdint>
#include <string_view>
#include <vector>

namespace listoran {

class LayoutList {
public:
    void clear();
    void add(std::string_view line) { m_bottom.push_back(store(line)); }      // as the new last line
    void insertTop(std::string_view line) { m_top.push_back(store(line)); }  // before line 0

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
    // Inline: a build stores up to a thousand short lines, and the call would cost as much as
    // the copy.
    Line store(std::string_view line) {
        const std::size_t begin = m_used;
        if (m_chars.size() - m_used < line.size()) m_chars.resize(2 * m_chars.size() + line.size());
        char* out = m_chars.data() + m_used;
        for (char c : line) *out++ = c;  // a few characters: a loop beats a call to memcpy
        m_used += line.size();
        ++m_revision;
        return {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(m_used), false};
    }
    Line& at(int index);
    const Line& at(int index) const;

    std::vector<char> m_chars;  // the first m_used are the lines' characters; the rest is room
    std::size_t m_used = 0;
    std::vector<Line> m_top;     // inserted at the top: the last one is line 0
    std::vector<Line> m_bottom;  // added at the end, in order
    int m_selCount = 0;
    std::uint64_t m_revision = 0;
};

}  // namespace listoran
