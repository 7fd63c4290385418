// SPDX-License-Identifier: GPL-3.0-or-later
#include "spin_field.h"

#include <algorithm>
#include <charconv>

#include "checked.h"

namespace listoran {

namespace {

constexpr char32_t kEnter = 13;
constexpr char32_t kBackspace = 8;

// A byte that starts no valid UTF-8 sequence travels through the UTF-32 form of the text as
// one of these and comes back unchanged.
constexpr char32_t kStrayByteBase = 0xDC00;

std::string toUtf8(char32_t c) {
    std::string out;
    if (c >= kStrayByteBase + 0x80 && c <= kStrayByteBase + 0xFF) {
        out += static_cast<char>(c - kStrayByteBase);
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// UTF-8 as characters, split the way utf8Length counts them: a lead byte with the
// continuation bytes after it. A group that is no valid sequence keeps its bytes as stray ones.
std::u32string toUtf32(const std::string& text) {
    std::u32string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at + 1;
        while (end < text.size() && isContinuationByte(text[end])) ++end;
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t size = end - at;
        const std::size_t expected = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3
                                     : lead >= 0xC0 ? 2 : 0;
        char32_t c = expected == 4 ? lead & 0x07 : expected == 3 ? lead & 0x0F : lead & 0x1F;
        if (expected == 1) c = lead;
        for (std::size_t i = at + 1; i < end; ++i) c = (c << 6) | (text[i] & 0x3F);
        if (size == expected && toUtf8(c) == text.substr(at, size)) {
            out += c;
        } else {
            for (std::size_t i = at; i < end; ++i) {
                out += kStrayByteBase + static_cast<unsigned char>(text[i]);
            }
        }
        at = end;
    }
    return out;
}

std::string toUtf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) out += toUtf8(c);
    return out;
}

// The first `count` characters of UTF-8 text.
std::string utf8Prefix(const std::string& text, int count) {
    std::size_t end = 0;
    for (int n = 0; n < count && end < text.size(); ++n) {
        ++end;
        while (end < text.size() && isContinuationByte(text[end])) ++end;
    }
    return text.substr(0, end);
}

}  // namespace

int utf8Length(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(),
                                          [](char c) { return !isContinuationByte(c); }));
}

SpinField::SpinField(const Settings& s)
    : m_text(std::to_string(s.value)),
      m_minValue(s.minValue),
      m_maxValue(s.maxValue),
      m_increment(s.increment),
      m_maxLength(s.maxLength) {}

void SpinField::setText(const std::string& text) { changeText(text); }

void SpinField::changeText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    if (m_onChange) m_onChange();
}

std::int32_t SpinField::Value() const {
    const char* first = m_text.data();
    const char* last = first + m_text.size();
    // from_chars takes "-" but not "+"; a "+" followed by another sign is no number.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && (*first == '-' || *first == '+')) return m_minValue;
    }
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last) return m_minValue;
    return v;
}

std::int32_t SpinField::CheckValue(std::int32_t v) const {
    if (m_minValue == m_maxValue) return v;
    if (v < m_minValue) return m_minValue;
    if (v > m_maxValue) return m_maxValue;
    return v;
}

void SpinField::setValue(std::int32_t v) { changeText(std::to_string(CheckValue(v))); }

void SpinField::UpClick() { setValue(checkedAdd(Value(), m_increment)); }

void SpinField::DownClick() { setValue(checkedSub(Value(), m_increment)); }

void SpinField::leave() {
    const std::int32_t v = Value();
    if (CheckValue(v) != v) setValue(v);
}

bool SpinField::IsValidChar(char32_t key, char32_t decimalSeparator) {
    if (key >= U'0' && key <= U'9') return true;
    if (key == U'+' || key == U'-' || key == decimalSeparator) return true;
    return key < 32 && key != kEnter;
}

int SpinField::roomForInput(int maxLength, int currentLength, int selectedLength) {
    if (maxLength <= 0) return std::numeric_limits<int>::max();
    return std::max(0, maxLength - (currentLength - selectedLength));
}

bool SpinField::keepEdit(std::u32string& text, std::size_t& caret, std::size_t previousLength,
                         int maxLength) {
    caret = std::min(caret, text.size());
    const auto lineBreak = std::find_if(text.begin(), text.begin() + caret,
                                        [](char32_t c) { return c == U'\n' || c == U'\r'; });
    const auto first = static_cast<std::size_t>(lineBreak - text.begin());
    text.erase(first, caret - first);
    caret = first;

    const auto limit = static_cast<std::size_t>(std::max(maxLength, 0));
    if (limit == 0 || text.size() <= previousLength || text.size() <= limit) return false;
    const std::size_t cut =
        std::min({text.size() - previousLength, text.size() - limit, caret});
    text.erase(caret - cut, cut);
    caret -= cut;
    return true;
}

bool SpinField::typeKey(char32_t key, char32_t decimalSeparator) {
    if (!IsValidChar(key, decimalSeparator)) return false;
    if (key == kBackspace) {
        if (!m_text.empty()) changeText(utf8Prefix(m_text, utf8Length(m_text) - 1));
        return true;
    }
    if (key < 32) return true;
    if (roomForInput(m_maxLength, utf8Length(m_text), 0) < 1) return false;
    changeText(m_text + toUtf8(key));
    return true;
}

void SpinField::paste(const std::string& text) {
    const std::u32string before = toUtf32(m_text);
    std::u32string after = before + toUtf32(text);
    std::size_t caret = after.size();
    keepEdit(after, caret, before.size(), m_maxLength);
    changeText(toUtf8(after));
}

}  // namespace listoran
