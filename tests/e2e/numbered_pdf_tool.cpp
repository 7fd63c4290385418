// SPDX-License-Identifier: GPL-3.0-or-later
// listoran-test-pdf PAGES FILE: writes a PDF of PAGES pages whose pages show their numbers, for
// the end-to-end tests to open in the window.
// listoran-test-pdf sides FILE: the numbers that each page of FILE shows, one line per page,
// row by row from the top, each row left to right: the sheet sides that the printer got.
// listoran-test-pdf heavy PAGES KILOBYTES FILE: a PDF of PAGES pages whose even pages carry
// KILOBYTES of incompressible data each, so that its sheets take a while to write and to send.

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "numbered_pdf.h"
#include "pdf_fixture.h"

namespace {

bool positive(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value >= 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        if (argc == 3 && std::string_view(argv[1]) == "sides") {
            for (const std::string& side : listoran::test::shownPages(argv[2])) {
                std::printf("%s\n", side.c_str());
            }
            return 0;
        }
        const bool heavy = argc == 5 && std::string_view(argv[1]) == "heavy";
        int pages = 0;
        int kilobytes = 0;
        if ((argc != 3 && !heavy) || !positive(argv[heavy ? 2 : 1], pages) ||
            (heavy && !positive(argv[3], kilobytes))) {
            std::fputs(
                "usage: listoran-test-pdf PAGES FILE | listoran-test-pdf sides FILE |\n"
                "       listoran-test-pdf heavy PAGES KILOBYTES FILE\n",
                stderr);
            return 2;
        }
        if (heavy) {
            listoran::test::makePdf(argv[4], pages, listoran::test::Protection::None,
                                    kilobytes * 1024);
            return 0;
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
