// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_text.h"

#include <charconv>
#include <string_view>

#include "layout.h"
#include "page_coverage.h"

namespace listoran::cli {

namespace {

// Builds the engine's two page lists with every line selected and writes them as copy text or
// JSON. buildSelectedLayout comes first, because the copy text is composed from the Results it
// fills and selects; the JSON and listedPages read the line texts of the lists directly.
void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        // A plain char may be signed: the bytes of UTF-8 letters would then be negative and pass
        // for control characters below.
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

void appendJsonArray(std::string& out, const LayoutList& list) {
    out += '[';
    for (int i = 0; i < list.count(); ++i) {
        if (i > 0) out += ", ";
        appendJsonString(out, list.text(i));
    }
    out += ']';
}

}  // namespace

Results buildSelectedLayout(std::int32_t first, std::int32_t last, std::int32_t perSheet,
                            bool twoSided) {
    checkNoPagesLost(first, last, perSheet, twoSided);
    Results r;
    BuildLayout(first, last, perSheet, twoSided, r.front.list, r.back.list);
    SelectAllLines(r, Side::Front);
    SelectAllLines(r, Side::Back);
    return r;
}

std::string plainText(const Results& r, bool twoSided) {
    std::string out = "front: " + ComposeCopyText(r, Side::Front) + '\n';
    if (twoSided) out += "back: " + ComposeCopyText(r, Side::Back) + '\n';
    return out;
}

std::string sideText(const Results& r, Side side) { return ComposeCopyText(r, side) + '\n'; }

std::string jsonText(const Results& r) {
    std::string out = "{\"front\": ";
    appendJsonArray(out, r.front.list);
    out += ", \"back\": ";
    appendJsonArray(out, r.back.list);
    out += "}\n";
    return out;
}

std::vector<std::int32_t> listedPages(const LayoutList& list) {
    std::vector<std::int32_t> pages;
    for (int i = 0; i < list.count(); ++i) {
        const std::string_view line = list.text(i);
        const char* p = line.data();
        const char* end = p + line.size();
        while (p < end) {
            std::int32_t page = 0;
            // In "8,1," this reads 8 and stops at the comma, the step below passes the comma, and
            // 1 follows. Where no number starts, that step still moves one character on, so the
            // loop ends.
            const auto [next, ec] = std::from_chars(p, end, page);
            if (ec == std::errc()) {
                pages.push_back(page);
                p = next;
            }
            if (p < end) ++p;  // the comma
        }
    }
    return pages;
}

}  // namespace listoran::cli
