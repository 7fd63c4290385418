// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/page_coverage.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/errors.h"
#include "engine/core/layout.h"

namespace listoran {
namespace {

// How often each page stands on a side of the layout.
std::map<std::int32_t, int> countPages(const Layout& layout) {
    // Blank cells are skipped, and operator[] starts a new page at zero, so a page that stands
    // nowhere has no entry at all.
    std::map<std::int32_t, int> seen;
    for (Side side : {Side::Front, Side::Back}) {
        for (int i = 0; i < layout.lineCount(side); ++i) {
            for (const Cell& cell : layout.line(side, i)) {
                if (cell) ++seen[*cell];
            }
        }
    }
    return seen;
}

// Works out the lost pages by looking through the finished layout and compares them with what
// pagesLeftOut and checkNoPagesLost say, so the two ways of finding them can't drift apart
// unnoticed.
TEST(PageCoverage, AgreesWithTheLayoutForEveryJob) {
    for (bool twoSided : {false, true}) {
        for (int dn : {2, 4, 8}) {
            for (int n1 = 1; n1 <= 6; ++n1) {
                // Starts below n1 to take in empty and negative ranges: with n1 = 1 and n2 = -2
                // the count is -2, and nothing may be listed or refused.
                for (int n2 = n1 - 3; n2 <= n1 + 60; ++n2) {
                    const Layout layout = layoutOf({n1, n2, dn, twoSided});
                    const std::map<std::int32_t, int> seen = countPages(layout);
                    std::vector<std::int32_t> missing;
                    bool everyPageOnce = true;
                    for (int p = n1; p <= n2; ++p) {
                        const auto it = seen.find(p);
                        const int times = it == seen.end() ? 0 : it->second;
                        if (times == 0) missing.push_back(p);
                        everyPageOnce = everyPageOnce && times == 1;
                    }
                    // Adds up all appearances, including those of pages outside n1 to n2, which
                    // the loop above never looks up.
                    int listed = 0;
                    for (const auto& [page, times] : seen) listed += times;
                    const int count = n2 - n1 + 1;
                    // A side holds dn / 2 pages, and a two-sided job loses pages when its last
                    // side is not full. 9 pages by 4 leave 9 % 2 = 1, so it is refused; 6 pages by
                    // 4 fill three sides. With dn = 2 the divisor is 1 and no count is refused.
                    const bool incompleteSide = twoSided && count >= 1 && count % (dn / 2) != 0;
                    SCOPED_TRACE(testing::Message() << (twoSided ? "two" : "one") << "-sided " << n1
                                                    << ".." << n2 << " by " << dn);
                    EXPECT_EQ(pagesLeftOut(layout), missing);
                    EXPECT_EQ(!missing.empty(), incompleteSide);
                    if (!incompleteSide) {
                        EXPECT_TRUE(everyPageOnce);
                        // Once every page of the job is known to appear once, an equal total
                        // leaves no room for a foreign page. The max turns a negative count into
                        // zero.
                        EXPECT_EQ(listed, std::max(count, 0)) << "no page outside the job";
                        EXPECT_NO_THROW(checkNoPagesLost(layout));
                    } else {
                        EXPECT_THROW(checkNoPagesLost(layout), LostPagesError);
                    }
                }
            }
        }
    }
}

// Padding lists every page once, signatures or not; without it only the page counts that
// leave an incomplete side are refused, whatever the signatures.
TEST(PageCoverage, PaddingListsEveryPageAndSignaturesKeepTheRefusal) {
    for (int dn : {2, 4, 8}) {
        for (int k : {0, 1, 3}) {
            for (int n2 = 1; n2 <= 40; ++n2) {
                SCOPED_TRACE(testing::Message() << "1.." << n2 << " by " << dn << ", " << k
                                                << " sheets per signature");
                const Layout padded = layoutOf({1, n2, dn, true, true, k});
                const std::map<std::int32_t, int> seen = countPages(padded);
                for (int p = 1; p <= n2; ++p) EXPECT_EQ(seen.count(p), 1u) << "page " << p;
                // All of 1 to n2 are keys by now, so a key count of n2 means that padding added no
                // page number of its own.
                EXPECT_EQ(static_cast<int>(seen.size()), n2) << "no page after the last";
                EXPECT_NO_THROW(checkNoPagesLost(padded));

                const Layout plain = layoutOf({1, n2, dn, true, false, k});
                // The signature size k has no part in the condition: 9 pages by 8 leave 9 % 4 = 1
                // and lose pages for k = 0, 1 and 3 alike.
                EXPECT_EQ(pagesLeftOut(plain).empty(), n2 % (dn / 2) == 0);
            }
        }
    }
}

// In the four jobs that lose a page the count is odd and the lost page is the middle one: (9 + 1)
// / 2 = 5, (3 + 1) / 2 = 2 and (1 + 1) / 2 = 1.
TEST(PageCoverage, NamesTheLostPages) {
    EXPECT_EQ(pagesLeftOut(layoutOf({1, 9, 4, true})), std::vector<std::int32_t>{5});
    EXPECT_EQ(pagesLeftOut(layoutOf({1, 9, 8, true})), std::vector<std::int32_t>{5});
    EXPECT_EQ(pagesLeftOut(layoutOf({1, 3, 4, true})), std::vector<std::int32_t>{2});
    EXPECT_EQ(pagesLeftOut(layoutOf({1, 1, 4, true})), std::vector<std::int32_t>{1});
    EXPECT_TRUE(pagesLeftOut(layoutOf({1, 6, 4, true})).empty())
        << "a front without back loses nothing";
}

TEST(PageCoverage, RefusalMessageNamesCountAndPagesPerSide) {
    try {
        checkNoPagesLost(layoutOf({1, 9, 4, true}));
        FAIL() << "not refused";
    } catch (const LostPagesError& e) {
        EXPECT_STREQ(e.what(),
                     "При двусторонней печати количество страниц в документе (9) должно быть "
                     "кратно количеству страниц на одной стороне листа (2), иначе часть страниц "
                     "не попадёт ни в один список.");
    }
    // The second argument is pages per side, not per sheet. It goes into the text as given,
    // whereas the job above has 4 per sheet and its message says 2.
    EXPECT_EQ(lostPagesMessage(3, 4),
              "При двусторонней печати количество страниц в документе (3) должно быть кратно "
              "количеству страниц на одной стороне листа (4), иначе часть страниц не попадёт ни "
              "в один список.");
}

}  // namespace
}  // namespace listoran
