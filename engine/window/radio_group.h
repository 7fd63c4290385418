// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Radio buttons grouped by their parent: checking one unchecks the others of its group, then
// reports the click; checking the button that is already checked reports nothing.

#include <functional>
#include <vector>

namespace listoran {

class RadioGroup;

class RadioButton {
public:
    RadioButton(RadioGroup& group, int tag, bool checked);
    RadioButton(const RadioButton&) = delete;
    RadioButton& operator=(const RadioButton&) = delete;

    bool Checked() const { return m_checked; }
    // Checked := True, by the user or by the program.
    void check();
    // The number stored with the button (the pages per sheet of the pages-per-sheet buttons).
    int Tag() const { return m_tag; }
    void setOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }

private:
    friend class RadioGroup;
    RadioGroup& m_group;
    int m_tag;
    bool m_checked;
    std::function<void()> m_onClick;
};

class RadioGroup {
public:
    RadioGroup() = default;
    RadioGroup(const RadioGroup&) = delete;
    RadioGroup& operator=(const RadioGroup&) = delete;

private:
    friend class RadioButton;
    std::vector<RadioButton*> m_buttons;
};

inline RadioButton::RadioButton(RadioGroup& group, int tag, bool checked)
    : m_group(group), m_tag(tag), m_checked(checked) {
    m_group.m_buttons.push_back(this);
}

inline void RadioButton::check() {
    if (m_checked) return;
    for (RadioButton* other : m_group.m_buttons) other->m_checked = false;
    m_checked = true;
    if (m_onClick) m_onClick();
}

}  // namespace listoran
