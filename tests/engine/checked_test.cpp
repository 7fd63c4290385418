// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/checked.h"

#include <gtest/gtest.h>

#include <limits>

namespace listoran {
namespace {

// Tests the checked 32-bit arithmetic at its edges: results just past the range must throw,
// results just inside it must come back exact, and division and remainder must truncate toward
// zero.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(CheckedArithmetic, OverflowRaisesTheIntegerOverflowError) {
    EXPECT_THROW(checkedAdd(kMax, 1), IntegerOverflowError);
    EXPECT_THROW(checkedSub(kMin, 1), IntegerOverflowError);
    // The product is 2^32, which would wrap to 0.
    EXPECT_THROW(checkedMul(65536, 65536), IntegerOverflowError);
    // The quotient would be 2^31, one more than kMax.
    EXPECT_THROW(truncDiv(kMin, -1), IntegerOverflowError);
    EXPECT_EQ(checkedAdd(kMax - 1, 1), kMax);
    EXPECT_EQ(checkedSub(kMin + 1, 1), kMin);
    try {
        checkedAdd(kMax, 1);
    } catch (const IntegerOverflowError& e) {
        EXPECT_STREQ(e.what(), "Integer overflow");
    }
}

TEST(CheckedArithmetic, DivAndModTruncateTowardZero) {
    EXPECT_EQ(truncDiv(-7, 2), -3);
    EXPECT_EQ(truncMod(-7, 2), -1);
    EXPECT_EQ(truncMod(-1, 2), -1);
    EXPECT_EQ(truncMod(-3, 4), -3);
    EXPECT_EQ(truncDiv(7, -2), -3);
    EXPECT_EQ(truncMod(7, -2), 1);
    // The quotient overflows here but the remainder is 0, so truncMod must not throw where
    // truncDiv does.
    EXPECT_EQ(truncMod(kMin, -1), 0);
    EXPECT_THROW(truncDiv(1, 0), DivisionByZeroError);
    EXPECT_THROW(truncMod(1, 0), DivisionByZeroError);
}

}  // namespace
}  // namespace listoran
