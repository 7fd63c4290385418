// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/layout_output.h"

#include <nlohmann/json.hpp>

#include "engine/core/layout_text.h"
#include "engine/core/page_coverage.h"

namespace listoran::cli {

// Builds a job's layout and turns it into copy text, one line of JSON, or bare page numbers.
// layoutWithEveryPage checks the built layout before handing it out; the formatters then take the
// layout as it is and repeat no check.
Layout layoutWithEveryPage(const Job& job) {
    Layout layout = layoutOf(job);
    checkNoPagesLost(layout);
    return layout;
}

std::string plainText(const Layout& layout) {
    std::string out = "front: " + sideText(layout, Side::Front);
    if (layout.job().twoSided) out += "back: " + sideText(layout, Side::Back);
    return out;
}

std::string sideText(const Layout& layout, Side side) {
    return copyText(lineTexts(layout, side)) + '\n';
}

std::string jsonText(const Layout& layout) {
    // ordered_json keeps the keys as inserted; nlohmann::json would sort them and put back before
    // front.
    nlohmann::ordered_json json;
    json["front"] = lineTexts(layout, Side::Front);
    json["back"] = lineTexts(layout, Side::Back);
    return json.dump() + '\n';
}

std::vector<std::int32_t> listedPages(const Layout& layout, Side side) {
    std::vector<std::int32_t> pages;
    for (int i = 0; i < layout.lineCount(side); ++i) {
        // The layouts of a job have no blank cells; a document page stands in every cell.
        for (const Cell& cell : layout.line(side, i)) pages.push_back(cell.value());
    }
    return pages;
}

}  // namespace listoran::cli
