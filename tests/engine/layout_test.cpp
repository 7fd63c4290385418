// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout.h"

#include <gtest/gtest.h>

#include <limits>

#include "checked.h"
#include "test_support.h"

namespace listoran {
namespace {

struct LayoutCase {
    const char* name;
    bool twoSided;
    int n1, n2, dn;
    const char* front;  // lines joined by " / "; "empty"; "(one empty line)"
    const char* back;
};

class BuildLayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(BuildLayoutTable, GivesExactlyTheseLines) {
    const LayoutCase& c = GetParam();
    LayoutList front, back;
    front.add("stale front line");
    back.add("stale back line");
    BuildLayout(c.n1, c.n2, c.dn, c.twoSided, front, back);
    EXPECT_EQ(test::lines(front), test::parseLines(c.front));
    EXPECT_EQ(test::lines(back), test::parseLines(c.back));
    EXPECT_EQ(front.selCount(), 0);
    EXPECT_EQ(back.selCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, BuildLayoutTable,
    testing::Values(
        LayoutCase{"oneSided_1_10_by4", false, 1, 10, 4, "1,2,3,4, / 5,6,7,8, / 9,10", "empty"},
        LayoutCase{"oneSided_5_12_by2", false, 5, 12, 2, "5,6, / 7,8, / 9,10, / 11,12", "empty"},
        LayoutCase{"oneSided_1_8_by4", false, 1, 8, 4, "1,2,3,4, / 5,6,7,8", "empty"},
        LayoutCase{"oneSided_1_9_by8", false, 1, 9, 8, "1,2,3,4,5,6,7,8, / 9", "empty"},
        LayoutCase{"oneSided_3_3_by8", false, 3, 3, 8, "3", "empty"},
        LayoutCase{"oneSided_5_3_by4", false, 5, 3, 4, "(one empty line)", "empty"},
        LayoutCase{"oneSided_5_4_by2", false, 5, 4, 2, "empty", "empty"},
        LayoutCase{"twoSided_1_8_by2", true, 1, 8, 2, "1, / 3, / 5, / 7,", "8, / 6, / 4, / 2,"},
        LayoutCase{"twoSided_1_8_by4", true, 1, 8, 4, "8,1, / 6,3,", "4,5, / 2,7,"},
        LayoutCase{"twoSided_1_16_by4", true, 1, 16, 4, "16,1, / 14,3, / 12,5, / 10,7,",
                   "8,9, / 6,11, / 4,13, / 2,15,"},
        LayoutCase{"twoSided_1_16_by8", true, 1, 16, 8, "15,16,1,2, / 11,12,5,6,",
                   "7,8,9,10, / 3,4,13,14,"},
        LayoutCase{"twoSided_3_10_by4", true, 3, 10, 4, "10,3, / 8,5,", "6,7, / 4,9,"},
        LayoutCase{"twoSided_7_14_by8", true, 7, 14, 8, "13,14,7,8,", "9,10,11,12,"},
        LayoutCase{"twoSided_1_24_by8", true, 1, 24, 8,
                   "23,24,1,2, / 19,20,5,6, / 15,16,9,10,",
                   "11,12,13,14, / 7,8,17,18, / 3,4,21,22,"},
        LayoutCase{"twoSided_1_5_by2", true, 1, 5, 2, "1, / 3, / 5,", "4, / 2,"},
        LayoutCase{"twoSided_1_6_by4", true, 1, 6, 4, "6,1, / 4,3,", "2,5,"},
        LayoutCase{"twoSided_1_12_by4", true, 1, 12, 4, "12,1, / 10,3, / 8,5,",
                   "6,7, / 4,9, / 2,11,"},
        LayoutCase{"twoSided_1_10_by4", true, 1, 10, 4, "10,1, / 8,3, / 6,5,", "4,7, / 2,9,"},
        LayoutCase{"twoSided_1_12_by8", true, 1, 12, 8, "11,12,1,2, / 7,8,5,6,", "3,4,9,10,"},
        LayoutCase{"twoSided_1_9_by4", true, 1, 9, 4, "9,1, / 7,3,", "4,6, / 2,8,"},
        LayoutCase{"twoSided_1_9_by8", true, 1, 9, 8, "8,9,1,2,", "3,4,6,7,"},
        LayoutCase{"twoSided_1_3_by4", true, 1, 3, 4, "3,1,", "empty"},
        LayoutCase{"twoSided_1_2_by4", true, 1, 2, 4, "2,1,", "empty"},
        LayoutCase{"twoSided_1_1_by4", true, 1, 1, 4, "empty", "empty"},
        LayoutCase{"twoSided_1_1_by2", true, 1, 1, 2, "1,", "empty"},
        LayoutCase{"twoSided_2_1_by4", true, 2, 1, 4, "empty", "empty"},
        LayoutCase{"twoSided_5_3_by8", true, 5, 3, 8, "empty", "empty"},
        LayoutCase{"oneSided_negativePages", false, -3, 1, 4, "-3,-2,-1,0, / 1", "empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every page once, for page counts that are whole sheets: the booklet order, block by block.
TEST(BuildLayout, WholeSheetsFollowTheBookletOrder) {
    for (int dn : {2, 4, 8}) {
        for (int n1 : {1, 2, 7}) {
            for (int sheets = 1; sheets <= 12; ++sheets) {
                const int n2 = n1 + sheets * dn - 1;
                LayoutList front, back;
                BuildLayout(n1, n2, dn, true, front, back);
                ASSERT_EQ(front.count(), sheets);
                ASSERT_EQ(back.count(), sheets);
                const int h = std::max(dn / 4, 1);  // block length; single pages for 2 per sheet
                const int m = (n2 - n1 + 1) / h;    // blocks numbered 1..m from n1
                auto block = [&](int b) {
                    std::string s;
                    for (int p = 0; p < h; ++p) s += std::to_string(n1 + (b - 1) * h + p) + ",";
                    return s;
                };
                for (int t = 1; t <= sheets; ++t) {
                    // Sheet t: front block m-2t+2 then 2t-1; back block 2t then m-2t+1.
                    const std::string frontLine =
                        dn == 2 ? block(2 * t - 1) : block(m - 2 * t + 2) + block(2 * t - 1);
                    const std::string backLine =
                        dn == 2 ? block(2 * t) : block(2 * t) + block(m - 2 * t + 1);
                    EXPECT_EQ(front.text(t - 1), frontLine) << n1 << ".." << n2 << " by " << dn;
                    EXPECT_EQ(back.text(sheets - t), backLine) << n1 << ".." << n2 << " by " << dn;
                }
            }
        }
    }
}

TEST(BuildLayout, OverflowStopsTheBuildAfterEmptyingTheLists) {
    LayoutList front, back;
    front.add("old");
    back.add("old");
    EXPECT_THROW(BuildLayout(-2, std::numeric_limits<std::int32_t>::max(), 4, true, front, back),
                 IntegerOverflowError);
    EXPECT_EQ(front.count(), 0);
    EXPECT_EQ(back.count(), 0);
}

TEST(BuildLayout, NumbersNearTheTopOfTheRangeDoNotOverflow) {
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    LayoutList front, back;
    BuildLayout(top - 3, top, 4, true, front, back);
    EXPECT_EQ(test::lines(front), (std::vector<std::string>{"2147483647,2147483644,"}));
    EXPECT_EQ(test::lines(back), (std::vector<std::string>{"2147483645,2147483646,"}));
    BuildLayout(top - 2, top, 2, false, front, back);
    EXPECT_EQ(test::lines(front), (std::vector<std::string>{"2147483645,2147483646,", "2147483647"}));
}

}  // namespace
}  // namespace listoran
