// SPDX-License-Identifier: GPL-3.0-or-later
// listoran-test-pdf N FILE: writes an N-page PDF whose pages show their numbers, for the
// end-to-end tests to open in the window and read back from the printed sheets.

#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "numbered_pdf.h"

int main(int argc, char* argv[]) {
    int pages = 0;
    const std::string_view count = argc == 3 ? argv[1] : "";
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), pages);
    if (argc != 3 || error != std::errc{} || end != count.data() + count.size() || pages < 1) {
        std::fputs("usage: listoran-test-pdf PAGES FILE\n", stderr);
        return 2;
    }
    try {
        // A5 portrait pages: two of them side by side make an A4 sheet.
        const listoran::test::PageShape a5{419.53, 595.28, 0};
        listoran::test::makeNumberedPdf(argv[2], std::vector(pages, a5));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "listoran-test-pdf: %s\n", e.what());
        return 1;
    }
    return 0;
}
