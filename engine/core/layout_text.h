// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a layout: the lines of its two lists, and the copy text that a print dialog's
// page field takes.
//
//   two-sided, pages 1 to 8, 4 per sheet:  front list "8,1," "6,3,"   back list "4,5," "2,7,"
//   one-sided, pages 1 to 10, 4 per sheet: front list "1,2,3,4," "5,6,7,8," "9,10"
//   copy text of both front lines above:   "8,1,6,3"

#include <charconv>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/layout.h"

namespace listoran {

// The text of a line of a list: its page numbers in decimal, each followed by a comma, except
// that in a one-sided layout no comma follows the job's last page. A blank cell adds nothing,
// since a page range can name no blank page.
//
// The one formatter, which the functions below use: writes the text of the cells at out, which
// has room for maxLineTextSize(cells.size()) characters, and returns the end. Inline, because
// a build writes a thousand lines of a few numbers each.
inline char* writeLineText(char* out, std::span<const Cell> cells, const Job& job) {
    // Copies in locals: the characters written could alias anything, so fields read through a
    // reference would be read again after every character.
    const bool twoSided = job.twoSided;
    const std::int32_t lastPage = job.lastPage;
    for (const Cell cell : cells) {
        if (!cell) continue;
        const std::int32_t page = *cell;
        out = std::to_chars(out, out + 11, page).ptr;  // 11: "-2147483648"
        if (twoSided || page != lastPage) *out++ = ',';
    }
    return out;
}
constexpr std::size_t maxLineTextSize(std::size_t cells) { return 12 * cells; }

// The text of line `index` of a list. Raises "List index out of bounds (i)" for an index
// outside the list.
std::string lineText(const Layout& layout, Side side, int index);
// The same, appended to out.
void appendLineText(std::string& out, const Layout& layout, Side side, int index);

// Every line of a list, in list order.
std::vector<std::string> lineTexts(const Layout& layout, Side side);

// The copy text of some lines of a list, given in list order: joined with nothing between
// them, and one trailing comma removed. Empty when no line or only empty lines are given.
// Lines: any sequence of texts, such as a std::vector of std::string or of std::string_view.
template <typename Lines>
std::string copyText(const Lines& lines) {
    std::string text;
    for (std::string_view line : lines) text += line;
    if (!text.empty() && text.back() == ',') text.pop_back();
    return text;
}

}  // namespace listoran
