// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/layout.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "engine/core/checked.h"
#include "engine/window/layout_list.h"
#include "tests/engine/test_support.h"

namespace listoran {
namespace {

// Checks how a job, meaning a page range, pages per sheet and one or two sides, becomes sheets and
// printable lists. BuildLayout is tested through the text lines it puts into two lists, Layout
// through its cells, by sheet and by list line. The two views differ in order: front lines follow
// the sheets, back lines run from the last sheet to the first. A table fixes the lines of edge
// cases, a computed model covers whole-sheet jobs, and further tests cover padding, signatures,
// bad indexes and numbers near the integer limits.
struct LayoutCase {
    const char* name;
    bool twoSided;
    int n1, n2, dn;
    const char* front;  // lines joined by " / "; "empty"; "(one empty line)"
    // In list order, so the last sheet that has a back comes first: 1..8 by 2 gives 8, 6, 4, 2.
    const char* back;
};

class BuildLayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(BuildLayoutTable, GivesExactlyTheseLines) {
    const LayoutCase& c = GetParam();
    LayoutList front, back;
    BuildLayout(1, 16, 2, true, front, back);  // lines of an earlier build, to be replaced
    BuildLayout(c.n1, c.n2, c.dn, c.twoSided, front, back);
    EXPECT_EQ(test::lines(front), test::parseLines(c.front));
    EXPECT_EQ(test::lines(back), test::parseLines(c.back));
    EXPECT_EQ(front.selCount(), 0);
    EXPECT_EQ(back.selCount(), 0);
}

// Ranges that are not whole sheets are the delicate ones. Two-sided, pages are taken from both
// ends inward and what is left in the middle may not be printed: 1..9 by 4 gives 9,1 / 7,3 with
// backs 2,8 / 4,6, and page 5 is in neither list. 1..6 by 4 ends with a sheet that has only a
// front. One-sided lines end in a comma except after the job's last page. The case names become
// test names, so they must be unique and use only letters, digits and underscores.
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
        LayoutCase{"twoSided_1_24_by8", true, 1, 24, 8, "23,24,1,2, / 19,20,5,6, / 15,16,9,10,",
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

// Takes every cell as a page number, so it is for layouts without blanks; listText is the form
// that can show a blank cell.
std::vector<std::int32_t> pages(std::span<const Cell> cells) {
    std::vector<std::int32_t> out;
    for (const Cell& c : cells) out.push_back(c.value());
    return out;
}

// The sheets themselves, for the shapes that the lists alone do not show: which sheet a back
// belongs to, a last sheet without a back, a one-sided empty range.
TEST(Layout, SheetsOfEdgeJobs) {
    using Pages = std::vector<std::int32_t>;
    // In the table below `{}` for the back means that the sheet has none, while a back with pages
    // is spelled Pages{...}. The backs stand beside their own fronts here, not in list order.
    struct Sheet {
        Pages front;
        std::optional<Pages> back;
    };
    struct Case {
        const char* name;
        Job job;
        std::vector<Sheet> sheets;
    };
    // The two one-sided ranges without pages differ: 5..3 by 4 still gives one sheet with an empty
    // front, 5..4 by 2 gives no sheet at all.
    const Case cases[] = {
        {"booklet", {1, 8, 4, true}, {{{8, 1}, Pages{2, 7}}, {{6, 3}, Pages{4, 5}}}},
        {"last sheet without a back", {1, 6, 4, true}, {{{6, 1}, Pages{2, 5}}, {{4, 3}, {}}}},
        {"one-sided", {1, 5, 4, false}, {{{1, 2, 3, 4}, {}}, {{5}, {}}}},
        {"one-sided empty range", {5, 3, 4, false}, {{{}, {}}}},
        {"one-sided, no pages", {5, 4, 2, false}, {}},
        {"two-sided, no whole side", {1, 1, 4, true}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout layout = layoutOf(c.job);
        EXPECT_EQ(layout.job(), c.job);
        // Must stop the test on a mismatch, because the loop uses the layout's sheet count to
        // index the expected sheets.
        ASSERT_EQ(layout.sheetCount(), static_cast<int>(c.sheets.size()));
        for (int t = 0; t < layout.sheetCount(); ++t) {
            const Sheet& want = c.sheets[static_cast<std::size_t>(t)];
            EXPECT_EQ(pages(layout.front(t)), want.front) << "sheet " << t;
            EXPECT_EQ(layout.hasBack(t), want.back.has_value()) << "sheet " << t;
            // back() is also called for a sheet without a back and must then give no cells rather
            // than fail.
            EXPECT_EQ(pages(layout.back(t)), want.back.value_or(Pages{})) << "sheet " << t;
        }
    }
}

// Every page once, for page counts that are whole sheets: the booklet order, block by block,
// and the lists in sheet order and reverse sheet order.
TEST(Layout, WholeSheetsFollowTheBookletOrder) {
    for (int dn : {2, 4, 8}) {
        for (int n1 : {1, 2, 7}) {
            for (int sheets = 1; sheets <= 12; ++sheets) {
                // Makes the range exactly `sheets` full sheets: from page 7, 3 sheets of 8 end at
                // 7 + 24 - 1 = 30.
                const int n2 = n1 + sheets * dn - 1;
                SCOPED_TRACE(testing::Message() << n1 << ".." << n2 << " by " << dn);
                const Layout layout = layoutOf({n1, n2, dn, true});
                ASSERT_EQ(layout.sheetCount(), sheets);
                ASSERT_EQ(layout.lineCount(Side::Front), sheets);
                ASSERT_EQ(layout.lineCount(Side::Back), sheets);
                const int h = std::max(dn / 4, 1);  // block length; single pages for 2 per sheet
                // For 1..16 by 8, h is 2 and m is 8: block 1 is pages 1,2 and block 8 is pages
                // 15,16.
                const int m = (n2 - n1 + 1) / h;    // blocks numbered 1..m from n1
                auto block = [&](int b, std::vector<std::int32_t>& out) {
                    for (int p = 0; p < h; ++p) out.push_back(n1 + (b - 1) * h + p);
                };
                for (int t = 1; t <= sheets; ++t) {
                    // Sheet t: front block m-2t+2 then 2t-1; back block 2t then m-2t+1.
                    std::vector<std::int32_t> front, back;
                    // Two pages per sheet make no booklet: each sheet simply carries a page and
                    // the one after it, so sheet 2 has 3 in front and 4 behind.
                    if (dn == 2) {
                        block(2 * t - 1, front);
                        block(2 * t, back);
                    } else {
                        // The order of the calls is the order of the cells from left to right. For
                        // 1..16 by 8, sheet 1 takes blocks 8 and 1 in front, 15,16,1,2, and blocks
                        // 2 and 7 behind, 3,4,13,14.
                        block(m - 2 * t + 2, front);
                        block(2 * t - 1, front);
                        block(2 * t, back);
                        block(m - 2 * t + 1, back);
                    }
                    EXPECT_EQ(pages(layout.front(t - 1)), front) << "sheet " << t;
                    EXPECT_EQ(pages(layout.back(t - 1)), back) << "sheet " << t;
                    EXPECT_EQ(pages(layout.line(Side::Front, t - 1)), front) << "sheet " << t;
                    EXPECT_EQ(pages(layout.line(Side::Back, sheets - t)), back) << "sheet " << t;
                }
            }
        }
    }
}

// A list as text: lines joined by " / ", cells by spaces, a blank cell as "_".
std::string listText(const Layout& layout, Side side) {
    // A list without lines gives an empty string, as the one-sided case below expects for its
    // backs.
    std::string out;
    for (int i = 0; i < layout.lineCount(side); ++i) {
        if (i > 0) out += " / ";
        bool firstCell = true;
        for (const Cell& cell : layout.line(side, i)) {
            if (!firstCell) out += ' ';
            firstCell = false;
            out += cell ? std::to_string(*cell) : "_";
        }
    }
    return out;
}

// Padding fills the booklet order of the longer range with blanks, never with pages after the
// last; signatures lay out each booklet as a job of its own and stack their sheets.
TEST(Layout, PaddingAndSignatures) {
    struct Case {
        const char* name;
        Job job;
        const char* front;
        const char* back;
    };
    // The last two values of a job are whether to pad and how many sheets make a signature, 0 for
    // a single booklet. 1..6 by 4 padded is laid out as 1..8, 8 1 / 6 3, with 7 and 8 then blank.
    // With signatures of 2 sheets by 4, each booklet takes 8 pages, so 1..20 becomes 1..8, 9..16
    // and a short 17..20. Padding with signatures fills only the last booklet: 17..18 is laid out
    // as 17..20. The back list is reversed over the whole stack, not within each signature.
    const Case cases[] = {
        {"6 at 4, padded to 8", {1, 6, 4, true, true, 0}, "_ 1 / 6 3", "4 5 / 2 _"},
        {"6 at 4 from page 3", {3, 8, 4, true, true, 0}, "_ 3 / 8 5", "6 7 / 4 _"},
        {"9 at 4, padded to 12", {1, 9, 4, true, true, 0}, "_ 1 / _ 3 / 8 5", "6 7 / 4 9 / 2 _"},
        {"9 at 8, padded to 16",
         {1, 9, 8, true, true, 0},
         "_ _ 1 2 / _ _ 5 6",
         "7 8 9 _ / 3 4 _ _"},
        {"5 at 2, padded to 6", {1, 5, 2, true, true, 0}, "1 / 3 / 5", "_ / 4 / 2"},
        {"whole sheets need no padding", {1, 8, 4, true, true, 0}, "8 1 / 6 3", "4 5 / 2 7"},
        {"3 signatures of 2 sheets",
         {1, 24, 4, true, false, 2},
         "8 1 / 6 3 / 16 9 / 14 11 / 24 17 / 22 19",
         "20 21 / 18 23 / 12 13 / 10 15 / 4 5 / 2 7"},
        {"short last signature",
         {1, 20, 4, true, false, 2},
         "8 1 / 6 3 / 16 9 / 14 11 / 20 17",
         "18 19 / 12 13 / 10 15 / 4 5 / 2 7"},
        {"short last signature, padded",
         {1, 18, 4, true, true, 2},
         "8 1 / 6 3 / 16 9 / 14 11 / _ 17",
         "18 _ / 12 13 / 10 15 / 4 5 / 2 7"},
        {"signatures at 8 per sheet",
         {1, 16, 8, true, false, 1},
         "7 8 1 2 / 15 16 9 10",
         "11 12 13 14 / 3 4 5 6"},
        {"one signature longer than the job", {1, 8, 4, true, false, 5}, "8 1 / 6 3", "4 5 / 2 7"},
        {"one-sided ignores both", {1, 5, 4, false, true, 1}, "1 2 3 4 / 5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout layout = layoutOf(c.job);
        EXPECT_EQ(listText(layout, Side::Front), c.front);
        EXPECT_EQ(listText(layout, Side::Back), c.back);
    }
}

TEST(Layout, IndexOutsideAListRaisesTheListIndexError) {
    const Layout layout = layoutOf({1, 6, 4, true});  // two front lines, one back line
    EXPECT_NO_THROW(layout.line(Side::Front, 1));
    EXPECT_THROW(layout.line(Side::Front, 2), ListIndexError);
    EXPECT_THROW(layout.line(Side::Back, 1), ListIndexError);
    EXPECT_THROW(layout.line(Side::Back, -1), ListIndexError);
    // 3 pages per sheet is refused when the layout is made, with a different error from that of a
    // bad index.
    EXPECT_THROW(layoutOf({1, 8, 3, true}), std::invalid_argument);
}

TEST(BuildLayout, OverflowStopsTheBuildAfterEmptyingTheLists) {
    LayoutList front, back;
    // Fills both lists first; without this the empty lists at the end would prove nothing.
    BuildLayout(1, 16, 2, true, front, back);
    // The page count is what overflows: 2147483647 + 2 + 1 is past the 32-bit range. The error
    // must leave both lists empty, with neither old lines nor part of the new ones.
    EXPECT_THROW(BuildLayout(-2, std::numeric_limits<std::int32_t>::max(), 4, true, front, back),
                 IntegerOverflowError);
    EXPECT_EQ(front.count(), 0);
    EXPECT_EQ(back.count(), 0);
}

TEST(BuildLayout, NumbersNearTheTopOfTheRangeDoNotOverflow) {
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    LayoutList front, back;
    // The range holds only 4 pages, but its last page is the largest 32-bit number, so computing
    // the page after it, or adding 1 before subtracting the first page, would overflow.
    BuildLayout(top - 3, top, 4, true, front, back);
    EXPECT_EQ(test::lines(front), (std::vector<std::string>{"2147483647,2147483644,"}));
    EXPECT_EQ(test::lines(back), (std::vector<std::string>{"2147483645,2147483646,"}));
    // Three pages by 2 leave a short last line that ends on the largest number; going through the
    // pages must stop there without stepping past it.
    BuildLayout(top - 2, top, 2, false, front, back);
    EXPECT_EQ(test::lines(front),
              (std::vector<std::string>{"2147483645,2147483646,", "2147483647"}));
}

}  // namespace
}  // namespace listoran
