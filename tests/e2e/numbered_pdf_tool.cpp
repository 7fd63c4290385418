// SPDX-License-Identifier: GPL-3.0-or-later
// listoran-test-pdf PAGES FILE [ENDLESS]: writes a PDF of PAGES pages whose pages show their
// numbers, for the end-to-end tests to open in the window; page ENDLESS (from 1) also draws a
// picture that never ends in practice (see addEndlessDrawing in tests/support/pdf_fixture.h).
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
        const auto number = [](std::string_view text, int& value) {
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            return error == std::errc{} && end == text.data() + text.size() && value >= 1;
        };
        int pages = 0;
        int endless = 0;
        if ((argc != 3 && argc != 4) || !number(argv[1], pages) ||
            (argc == 4 && (!number(argv[3], endless) || endless > pages))) {
            std::fputs(
                "usage: listoran-test-pdf PAGES FILE [ENDLESS] | listoran-test-pdf sides FILE\n",
                stderr);
            return 2;
        }
        // A5 portrait pages: two of them side by side make an A4 sheet.
        std::vector<listoran::test::PageShape> shapes(pages, {419.53, 595.28, 0});
        if (endless > 0) shapes[static_cast<std::size_t>(endless - 1)].endless = true;
        listoran::test::makeNumberedPdf(argv[2], shapes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "listoran-test-pdf: %s\n", e.what());
        return 1;
    }
    return 0;
}
