// SPDX-License-Identifier: GPL-3.0-or-later
// listoran-test-pdf PAGES FILE: writes a PDF of PAGES pages whose pages show their numbers, for
// the end-to-end tests to open in the window.
// listoran-test-pdf sides FILE: the numbers that each page of FILE shows, one line per page,
// row by row from the top, each row left to right: the sheet sides that the printer got.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "numbered_pdf.h"

namespace {

using listoran::test::PlacedWord;

// Words whose tops are this close stand in one row.
constexpr double kRowTolerance = 2.0;

void printSides(const char* file) {
    for (const listoran::test::TextPage& page : listoran::test::readTextPages(file)) {
        std::vector<PlacedWord> words = page.words;
        std::sort(words.begin(), words.end(), [](const PlacedWord& a, const PlacedWord& b) {
            if (std::abs(a.yMin - b.yMin) >= kRowTolerance) return a.yMin < b.yMin;
            return a.xMin < b.xMin;
        });
        std::string line;
        for (const PlacedWord& word : words) line += (line.empty() ? "" : " ") + word.text;
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        if (argc == 3 && std::string_view(argv[1]) == "sides") {
            printSides(argv[2]);
            return 0;
        }
        int pages = 0;
        const std::string_view count = argc == 3 ? argv[1] : "";
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), pages);
        if (argc != 3 || error != std::errc{} || end != count.data() + count.size() || pages < 1) {
            std::fputs("usage: listoran-test-pdf PAGES FILE | listoran-test-pdf sides FILE\n",
                       stderr);
            return 2;
        }
        // A5 portrait pages: two of them side by side make an A4 sheet.
        const listoran::test::PageShape a5{419.53, 595.28, 0};
        listoran::test::makeNumberedPdf(argv[2], std::vector(pages, a5));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "listoran-test-pdf: %s\n", e.what());
        return 1;
    }
    return 0;
}
