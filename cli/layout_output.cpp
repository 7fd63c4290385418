// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_output.h"

#include <string_view>

#include "layout_text.h"
#include "page_coverage.h"

namespace listoran::cli {

namespace {

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendJsonArray(std::string& out, const std::vector<std::string>& lines) {
    out += '[';
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += ", ";
        appendJsonString(out, lines[i]);
    }
    out += ']';
}

}  // namespace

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
    std::string out = "{\"front\": ";
    appendJsonArray(out, lineTexts(layout, Side::Front));
    out += ", \"back\": ";
    appendJsonArray(out, lineTexts(layout, Side::Back));
    out += "}\n";
    return out;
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
