// SPDX-License-Identifier: GPL-3.0-or-later
// The order of the sides for a printer with a duplexer, from the front list and the back list.

#include "imposed_sides.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace listoran::cli::test {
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

}  // namespace
}  // namespace listoran::cli::test
