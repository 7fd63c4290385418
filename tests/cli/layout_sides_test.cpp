// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_sides.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace listoran::cli {
namespace {

TEST(ImposedSidesOfALayout, BlankCellsBecomeEmptyCellsAndOnlyTheAskedSidesTurn) {
    const Layout padded = layoutOf({1, 6, 4, true, true, 0});
    EXPECT_EQ(imposedSides(padded, Side::Front, false),
              (std::vector<ImposedSide>{{{0, 1}, false}, {{6, 3}, false}}));
    EXPECT_EQ(imposedSides(padded, Side::Back, true),
              (std::vector<ImposedSide>{{{4, 5}, true}, {{2, 0}, true}}));
}

TEST(ImposedSidesOfALayout, PagesPastTheDocumentsEndPrintBlank) {
    // A 10-page document laid out as 1..12, one whole sheet of 8: 11 and 12 stay empty.
    const Layout booklet = layoutOf({1, 12, 4, true});
    EXPECT_EQ(imposedSides(booklet, Side::Front, false, 10),
              (std::vector<ImposedSide>{{{0, 1}, false}, {{10, 3}, false}, {{8, 5}, false}}));
    EXPECT_EQ(imposedSides(booklet, Side::Back, false, 10),
              (std::vector<ImposedSide>{{{6, 7}, false}, {{4, 9}, false}, {{2, 0}, false}}));
}

TEST(ImposedSidesOfALayout, RefusesPagesThatNoDocumentHas) {
    // Page 0 would be taken for a blank.
    EXPECT_THROW(imposedSides(layoutOf({0, 3, 4, true}), Side::Front, false),
                 std::invalid_argument);
}

}  // namespace
}  // namespace listoran::cli
