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

TEST(ImposedSidesOfALayout, RefusesPagesThatNoDocumentHas) {
    // Page 0 would be taken for a blank.
    EXPECT_THROW(imposedSides(layoutOf({0, 3, 4, true}), Side::Front, false),
                 std::invalid_argument);
}

}  // namespace
}  // namespace listoran::cli
