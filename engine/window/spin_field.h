// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page field: a number typed as text, with limits and a step, that reports every change
// of its text at once. The page rules read and write it exactly as described below, and the
// window's spin-edit widget is a view of one of these.
//
//   SpinField f({.minValue = 1, .maxValue = 999, .value = 1, .increment = 1, .maxLength = 3});
//   f.setText(u"5000");  // typed text stays as typed: f.Value() == 5000
//   f.leave();           // clamps: text u"999", one change reported
//
// The text is UTF-16, as the widget holds it, so it passes between the two unconverted, and a
// caret position counts code units, as the widget's do. Lengths count characters: the two
// units of a character outside the 16-bit range count once, so such a digit pasted into a
// field of three fits three times.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace listoran {

class SpinField {
public:
    struct Settings {
        std::int32_t minValue = 0;
        std::int32_t maxValue = 0;
        std::int32_t value = 0;
        std::int32_t increment = 1;
        int maxLength = 0;  // 0: no limit
    };

    explicit SpinField(const Settings& settings);

    // Called once for every change of the text, synchronously, before the change returns.
    void setOnChange(std::function<void()> handler) { m_onChange = std::move(handler); }

    const std::u16string& text() const { return m_text; }
    // The text after an edit by the user (typing, deleting, paste, cut). Not filtered, not cut.
    void setText(std::u16string_view text);

    // The text read as a whole number in ASCII digits with an optional sign; any other text
    // reads as MinValue.
    // Not clamped: a typed 5000 reads as 5000 whatever MaxValue is.
    std::int32_t Value() const;
    // Writes the text of CheckValue(v); reports a change only when the text differs.
    void setValue(std::int32_t v);
    // v clamped to the limits, except that equal limits mean no limit and inverted limits
    // (MinValue above MaxValue) give MaxValue for every v at or above MinValue.
    std::int32_t CheckValue(std::int32_t v) const;

    // Plain stores: the current text is neither checked nor changed.
    std::int32_t MinValue() const { return m_minValue; }
    void setMinValue(std::int32_t v) { m_minValue = v; }
    std::int32_t MaxValue() const { return m_maxValue; }
    void setMaxValue(std::int32_t v) { m_maxValue = v; }
    std::int32_t Increment() const { return m_increment; }
    void setIncrement(std::int32_t v) { m_increment = v; }
    int MaxLength() const { return m_maxLength; }

    // The arrow buttons and the Up and Down keys: one step through setValue, so clamped.
    void UpClick();
    void DownClick();

    // Leaving the field: a number outside the limits is replaced by the clamped one.
    void leave();

    // Keys the field takes: digits, "+", "-", the locale's decimal separator and control
    // characters other than Enter. Any other key is dropped with a beep.
    static bool IsValidChar(char16_t key, char16_t decimalSeparator);
    // How many more characters typing or pasting may add, given the current length and the
    // length of the selection that the new text replaces. Text written by code is never cut.
    static int roomForInput(int maxLength, int currentLength, int selectedLength);

    // The length of a text in characters: a surrogate pair counts once, any other unit once.
    static std::size_t characterCount(std::u16string_view text);

    // An edit by the user as the field keeps it. `text` is the text after the edit and `caret`
    // (in units) stands just after what was inserted; `previousLength` is the length before the
    // edit, in characters. A line break before the caret ends the insertion there: a field of
    // one line takes the text before it, and what it holds is what it shows. Then a text longer
    // than before and than maxLength (0: no limit) loses the characters just inserted before
    // the caret, down to the limit or to the old length. Returns whether characters were lost
    // to the limit: the field beeps then.
    static bool keepEdit(std::u16string& text, std::size_t& caret, std::size_t previousLength,
                         int maxLength);

    // Keystrokes at the end of the text, as a user with the caret there makes them:
    // returns false when the key is refused (the field beeps). Backspace deletes one character.
    bool typeKey(char16_t key, char16_t decimalSeparator = u'.');
    // Pasting at the end of the text: not filtered, kept as keepEdit keeps an edit.
    void paste(std::u16string_view text);

private:
    void changeText(std::u16string_view text);

    std::u16string m_text;
    std::int32_t m_minValue;
    std::int32_t m_maxValue;
    std::int32_t m_increment;
    int m_maxLength;
    std::function<void()> m_onChange;
};

}  // namespace listoran
