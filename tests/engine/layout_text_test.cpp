// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/layout_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace listoran {
namespace {

// Whatever lines are chosen, the copy text is a page range of exactly their pages, in list
// order: what the print dialog is given must print those sides and nothing else.
TEST(CopyText, NamesExactlyThePagesOfTheChosenLinesInListOrder) {
    for (bool twoSided : {false, true}) {
        for (int dn : {2, 4, 8}) {
            for (int n2 = -1; n2 <= 12; ++n2) {
                const Layout layout = layoutOf({1, n2, dn, twoSided});
                for (Side side : {Side::Front, Side::Back}) {
                    const std::vector<std::string> lines = lineTexts(layout, side);
                    ASSERT_EQ(static_cast<int>(lines.size()), layout.lineCount(side));
                    for (unsigned chosen = 0; chosen < (1u << lines.size()); ++chosen) {
                        std::vector<std::string> given;
                        std::string pages;
                        for (std::size_t i = 0; i < lines.size(); ++i) {
                            if ((chosen >> i & 1) == 0) continue;
                            given.push_back(lines[i]);
                            for (const Cell& c : layout.line(side, static_cast<int>(i))) {
                                if (!pages.empty()) pages += ',';
                                pages += std::to_string(c.value());
                            }
                        }
                        EXPECT_EQ(copyText(given), pages)
                            << (twoSided ? "two" : "one") << "-sided 1.." << n2 << " by " << dn
                            << (side == Side::Front ? ", fronts " : ", backs ") << chosen;
                    }
                }
            }
        }
    }
}

// A blank cell has no page to name; the pages around it keep their commas.
TEST(LineText, BlankCellsAddNothing) {
    Layout layout({.firstPage = 1, .lastPage = 3, .pagesPerSheet = 4, .twoSided = false});
    layout.add(1);
    layout.add(std::nullopt);
    layout.add(3);
    layout.add(std::nullopt);
    layout.endSide();
    EXPECT_EQ(lineText(layout, Side::Front, 0), "1,3");
    EXPECT_EQ(copyText(lineTexts(layout, Side::Front)), "1,3");
}

}  // namespace
}  // namespace listoran
