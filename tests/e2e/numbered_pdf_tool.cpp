// SPDX-License-Identifier: GPL-3.0-or-later
// listoran-test-pdf PAGES FILE: writes a PDF of PAGES pages whose pages show their numbers, for
// the end-to-end tests to open in the window.
// listoran-test-pdf sides FILE: the numbers that each page of FILE shows, one line per page,
// row by row from the top, each row left to right: the sheet sides that the printer got.

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/numbered_pdf.h"

int main(int argc, char* argv[]) {
    try {
        if (argc == 3 && std::string_view(argv[1]) == "sides") {
            for (const std::string& side : listoran::test::shownPages(argv[2])) {
                std::printf("%s\n", side.c_str());
            }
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
