// SPDX-License-Identifier: GPL-3.0-or-later
// The order of the sides for a printer with a duplexer, from the front list and the back list.

#include "sheets/sheet_sides.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace listoran::sheets::test {

constexpr Cell kBlank = std::nullopt;
namespace {

constexpr bool kTurned = true;

TEST(DuplexSides, PairsEachFrontWithTheBackOfItsSheet) {
    const struct {
        const char* name;
        std::vector<ImposedSide> fronts;
        std::vector<ImposedSide> backs;  // in the order of the back list: last sheet first
        std::vector<ImposedSide> duplex;
    } cases[] = {
        {"booklet of 16 at 4 per sheet",
         {{{16, 1}}, {{14, 3}}, {{12, 5}}, {{10, 7}}},
         {{{8, 9}}, {{6, 11}}, {{4, 13}}, {{2, 15}}},
         {{{16, 1}}, {{2, 15}}, {{14, 3}}, {{4, 13}}, {{12, 5}}, {{6, 11}}, {{10, 7}}, {{8, 9}}}},
        {"turned backs stay turned",
         {{{7, 8, 1, 2}}},
         {{{3, 4, 5, 6}, kTurned}},
         {{{7, 8, 1, 2}}, {{3, 4, 5, 6}, kTurned}}},
        {"6 pages at 4 per sheet: the last sheet gets an empty back",
         {{{6, 1}}, {{4, 3}}},
         {{{2, 5}}},
         {{{6, 1}}, {{2, 5}}, {{4, 3}}, {}}},
        {"5 pages at 2 per sheet",
         {{{1}}, {{3}}, {{5}}},
         {{{4}}, {{2}}},
         {{{1}}, {{2}}, {{3}}, {{4}}, {{5}}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(duplexSides(c.fronts, c.backs), c.duplex);
    }
}

TEST(DuplexSides, RefusesMoreBacksThanFronts) {
    EXPECT_THROW(duplexSides({{{1}}}, {{{2}}, {{3}}}), std::invalid_argument);
}

TEST(ImposedSidesOfALayout, BlankCellsBecomeEmptyCellsAndOnlyTheAskedSidesTurn) {
    const Layout padded = layoutOf({1, 6, 4, true, true, 0});
    EXPECT_EQ(imposedSides(padded, Side::Front, false),
              (std::vector<ImposedSide>{{{kBlank, 1}, false}, {{6, 3}, false}}));
    EXPECT_EQ(imposedSides(padded, Side::Back, true),
              (std::vector<ImposedSide>{{{4, 5}, true}, {{2, kBlank}, true}}));
}

TEST(ImposedSidesOfALayout, PagesPastTheDocumentsEndPrintBlank) {
    // A 10-page document laid out as 1..12, one whole sheet of 8: 11 and 12 stay empty.
    const Layout booklet = layoutOf({1, 12, 4, true});
    EXPECT_EQ(imposedSides(booklet, Side::Front, false, 10),
              (std::vector<ImposedSide>{{{kBlank, 1}, false}, {{10, 3}, false}, {{8, 5}, false}}));
    EXPECT_EQ(imposedSides(booklet, Side::Back, false, 10),
              (std::vector<ImposedSide>{{{6, 7}, false}, {{4, 9}, false}, {{2, kBlank}, false}}));
}

TEST(ImposedSidesOfALayout, RefusesPagesThatNoDocumentHas) {
    // Page 0 would be taken for a blank.
    EXPECT_THROW(imposedSides(layoutOf({0, 3, 4, true}), Side::Front, false),
                 std::invalid_argument);
}

}  // namespace
}  // namespace listoran::sheets::test
