// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/window/spin_field.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/checked.h"

namespace listoran {

namespace {

// Holds a number as the text a user edits and reads it as an integer only on request. Typing,
// pasting, stepping and leaving change the text through changeText, which stores it and calls the
// handler. Typing and pasting apply the character limit first, while setValue clamps the number
// and ignores the length. No number is cached, so a reading follows the current text and limits.
constexpr char16_t kEnter = 13;
constexpr char16_t kBackspace = 8;

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Where the character that ends at `end` starts.
std::size_t characterStart(std::u16string_view text, std::size_t end) {
    // `end` must be at least 1, as callers ensure, or end - 1 would wrap. An unpaired surrogate
    // half is a character of its own.
    if (end >= 2 && isLowSurrogate(text[end - 1]) && isHighSurrogate(text[end - 2])) {
        return end - 2;
    }
    return end - 1;
}

// The number the program writes, in the field's text.
std::u16string numberText(std::int32_t v) {
    const std::string digits = std::to_string(v);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

SpinField::SpinField(const Settings& s)
    : m_text(numberText(s.value)),
      m_minValue(s.minValue),
      m_maxValue(s.maxValue),
      m_increment(s.increment),
      m_maxLength(s.maxLength) {}

void SpinField::setText(std::u16string_view text) { changeText(text); }

void SpinField::changeText(std::u16string_view text) {
    if (text == m_text) return;
    // The text is stored before the handler runs, so a handler calling Value() reads the new
    // number.
    m_text.assign(text);
    if (m_onChange) m_onChange();
}

std::int32_t SpinField::Value() const {
    // A number is ASCII only; its units become the bytes that from_chars reads.
    std::string ascii(m_text.size(), '\0');
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        // Without this test the cast could turn another character into a digit: U+0131 would
        // become 0x31, "1".
        if (m_text[i] > 0x7F) return m_minValue;
        ascii[i] = static_cast<char>(m_text[i]);
    }
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    // from_chars takes "-" but not "+"; a "+" followed by another sign is no number.
    if (first != last && *first == '+') {
        ++first;
        // Otherwise "+-3" would read as -3 once the plus is skipped.
        if (first != last && (*first == '-' || *first == '+')) return m_minValue;
    }
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    // Empty text and numbers beyond 32 bits set ec; "1e3" stops at the "e", short of last.
    if (ec != std::errc() || end != last) return m_minValue;
    return v;
}

std::int32_t SpinField::CheckValue(std::int32_t v) const {
    if (m_minValue == m_maxValue) return v;
    if (v < m_minValue) return m_minValue;
    if (v > m_maxValue) return m_maxValue;
    return v;
}

void SpinField::setValue(std::int32_t v) { changeText(numberText(CheckValue(v))); }

void SpinField::UpClick() { setValue(checkedAdd(Value(), m_increment)); }

void SpinField::DownClick() { setValue(checkedSub(Value(), m_increment)); }

void SpinField::leave() {
    const std::int32_t v = Value();
    // Text already within the limits is not rewritten: with limits 1 to 999, "007" reads as 7 and
    // stays "007".
    if (CheckValue(v) != v) setValue(v);
}

bool SpinField::IsValidChar(char16_t key, char16_t decimalSeparator) {
    if (key >= u'0' && key <= u'9') return true;
    if (key == u'+' || key == u'-' || key == decimalSeparator) return true;
    return key < 32 && key != kEnter;
}

int SpinField::roomForInput(int maxLength, int currentLength, int selectedLength) {
    if (maxLength <= 0) return std::numeric_limits<int>::max();
    // With a limit of 3, three characters of which two are selected leave room for 2. Text set by
    // code may exceed the limit, hence the floor of 0.
    return std::max(0, maxLength - (currentLength - selectedLength));
}

bool SpinField::keepEdit(std::u16string& text, std::size_t& caret, std::size_t previousLength,
                         int maxLength) {
    caret = std::min(caret, text.size());
    const auto lineBreak = std::find_if(text.begin(), text.begin() + caret,
                                        [](char16_t c) { return c == u'\n' || c == u'\r'; });
    const auto first = static_cast<std::size_t>(lineBreak - text.begin());
    text.erase(first, caret - first);
    caret = first;

    const auto limit = static_cast<std::size_t>(std::max(maxLength, 0));
    const std::size_t length = characterCount(text);
    if (limit == 0 || length <= previousLength || length <= limit) return false;
    // Limit 3, "12" plus a pasted "345": min(5 - 2, 5 - 3) cuts 2, leaving "123". If "5000" was
    // already too long, adding "1" cuts only that one.
    std::size_t cut = std::min(length - previousLength, length - limit);
    std::size_t start = caret;
    for (; cut > 0 && start > 0; --cut) start = characterStart(text, start);
    text.erase(start, caret - start);
    caret = start;
    return true;
}

std::size_t SpinField::characterCount(std::u16string_view text) {
    std::size_t count = 0;
    for (std::size_t end = text.size(); end > 0; end = characterStart(text, end)) ++count;
    return count;
}

bool SpinField::typeKey(char16_t key, char16_t decimalSeparator) {
    if (!IsValidChar(key, decimalSeparator)) return false;
    if (key == kBackspace) {
        if (!m_text.empty()) changeText(m_text.substr(0, characterStart(m_text, m_text.size())));
        return true;
    }
    // Other control keys count as taken but add no text.
    if (key < 32) return true;
    if (roomForInput(m_maxLength, static_cast<int>(characterCount(m_text)), 0) < 1) return false;
    changeText(m_text + key);
    return true;
}

void SpinField::paste(std::u16string_view text) {
    // Trimming works on a copy, so the handler sees only the final text.
    std::u16string after = m_text;
    after += text;
    std::size_t caret = after.size();
    keepEdit(after, caret, characterCount(m_text), m_maxLength);
    changeText(after);
}

}  // namespace listoran
