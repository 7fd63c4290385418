// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/layout_text.h"

namespace listoran {

void appendLineText(std::string& out, const Layout& layout, Side side, int index) {
    const std::span<const Cell> cells = layout.line(side, index);
    const std::size_t start = out.size();
    // Reserves the worst case of 12 characters a cell, because writeLineText does not check for
    // room. The line lookup comes first, so a bad index throws before out has changed.
    out.resize(start + maxLineTextSize(cells.size()));
    const char* end = writeLineText(out.data() + start, cells, layout.job());
    // Cuts the unused tail: "8,1," fills 4 of the 24 characters set aside for two cells. Text
    // already in out before start is kept.
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string lineText(const Layout& layout, Side side, int index) {
    std::string text;
    appendLineText(text, layout, side, index);
    return text;
}

std::vector<std::string> lineTexts(const Layout& layout, Side side) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(layout.lineCount(side)));
    for (int i = 0; i < layout.lineCount(side); ++i) lines.push_back(lineText(layout, side, i));
    return lines;
}

}  // namespace listoran
