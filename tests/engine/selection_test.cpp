// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/window/selection.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/window/layout_list.h"
#include "tests/engine/test_support.h"

namespace listoran {
namespace {

// Builds the front and back lists of small jobs, selects lines in them and checks what is copied,
// mirrored or printed as a result. Selection lives in the lists, while the copy and mirror flags
// live in the panels around them. Tests therefore read the flags after ApplySelectionRule,
// SelectAllLines or MirrorSelection has run. Jobs are chosen by their line counts, since front and
// back lists of equal and unequal length behave differently.
Results built(int n1, int n2, int dn, bool twoSided) {
    Results r;
    BuildLayout(n1, n2, dn, twoSided, r.front.list, r.back.list);
    return r;
}

// Adds to the selection without clearing other lines, and leaves the panel flags to a later
// ApplySelectionRule.
void select(Results& r, Side side, std::initializer_list<int> indices) {
    for (int i : indices) r[side].list.setSelected(i, true);
}

struct CopyCase {
    const char* name;
    bool twoSided;
    // First page, last page and pages per sheet, in the order that built takes them.
    int n1, n2, dn;
    Side side;
    std::vector<int> selected;  // empty: select all
    const char* expected;
};

class CopyText : public testing::TestWithParam<CopyCase> {};

TEST_P(CopyText, JoinsSelectedLinesAndDropsOneTrailingComma) {
    const CopyCase& c = GetParam();
    Results r = built(c.n1, c.n2, c.dn, c.twoSided);
    if (c.selected.empty()) {
        SelectAllLines(r, c.side);
    } else {
        for (int i : c.selected) r[c.side].list.setSelected(i, true);
    }
    EXPECT_EQ(ComposeCopyText(r, c.side), c.expected);
    test::RecordingClipboard clipboard;
    CopySelectedLines(r, c.side, clipboard);
    EXPECT_EQ(clipboard.contents, c.expected);
    // The text must arrive in a single write, not line by line.
    EXPECT_EQ(clipboard.writes, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CopyText,
    testing::Values(
        CopyCase{"typicalJobFronts", true, 1, 16, 4, Side::Front, {}, "16,1,14,3,12,5,10,7"},
        CopyCase{"typicalJobBacks", true, 1, 16, 4, Side::Back, {}, "8,9,6,11,4,13,2,15"},
        CopyCase{"twoSidedAllFronts", true, 1, 8, 4, Side::Front, {}, "8,1,6,3"},
        CopyCase{"twoSidedAllBacksInListOrder", true, 1, 8, 4, Side::Back, {}, "4,5,2,7"},
        CopyCase{"oneSidedAll", false, 1, 5, 2, Side::Front, {}, "1,2,3,4,5"},
        CopyCase{"oneSidedLastOnly", false, 1, 5, 2, Side::Front, {2}, "5"},
        CopyCase{"oneSidedFirstAndLast", false, 1, 5, 2, Side::Front, {0, 2}, "1,2,5"},
        CopyCase{"oneSidedFirstOnly", false, 1, 5, 2, Side::Front, {0}, "1,2"},
        CopyCase{"selectionOrderIsListOrder", true, 1, 16, 4, Side::Front, {3, 0}, "16,1,10,7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Copy, EmptyTextLeavesTheClipboardAlone) {
    test::RecordingClipboard clipboard;
    Results r = built(1, 5, 2, false);
    CopySelectedLines(r, Side::Front, clipboard);  // nothing selected
    // A last page before the first still yields a line, so here a line is selected and yet the
    // text is empty. That case must skip the clipboard just like an empty selection.
    Results negative = built(5, 3, 4, false);      // one empty line
    SelectAllLines(negative, Side::Front);
    EXPECT_EQ(ComposeCopyText(negative, Side::Front), "");
    CopySelectedLines(negative, Side::Front, clipboard);
    EXPECT_EQ(clipboard.writes, 0);
    EXPECT_EQ(clipboard.contents, "earlier text");
}

TEST(Copy, ClipboardErrorLeavesEverythingAsItWas) {
    // Fails on every write, which lets the test see what a copy leaves behind when the clipboard
    // can't be used.
    struct BusyClipboard : Clipboard {
        void setText(const std::string&) override { throw Error("Cannot open clipboard"); }
    } busy;
    Results r = built(1, 8, 4, true);
    SelectAllLines(r, Side::Front);
    EXPECT_THROW(CopySelectedLines(r, Side::Front, busy), Error);
    EXPECT_EQ(r.front.list.selCount(), 2);
    EXPECT_TRUE(r.front.copy);
}

TEST(SelectionRule, FrontMirrorFollowsOnlyWhileBothListsHaveTheSameCount) {
    Results equal = built(1, 8, 4, true);
    select(equal, Side::Front, {1});
    ApplySelectionRule(equal, Side::Front);
    EXPECT_TRUE(equal.front.copy);
    EXPECT_TRUE(equal.front.mirror);
    EXPECT_TRUE(equal.front.mirrorLabel);
    // Clearing the last selected line has to switch all three flags off again once the rule is
    // applied.
    equal.front.list.setSelected(1, false);
    ApplySelectionRule(equal, Side::Front);
    EXPECT_FALSE(equal.front.copy);
    EXPECT_FALSE(equal.front.mirror);
    EXPECT_FALSE(equal.front.mirrorLabel);

    // The front lists have 2 and 5 lines against 1 and 0 on the back. Each pass works on its own
    // copy, as the elements of the braced list are const and SelectAllLines changes its argument.
    for (Results r : {built(1, 6, 4, true), built(1, 10, 2, false)}) {  // F = B + 1, one-sided
        SelectAllLines(r, Side::Front);
        EXPECT_TRUE(r.front.copy);
        EXPECT_FALSE(r.front.mirror);
        EXPECT_FALSE(r.front.mirrorLabel);
    }
}

// The front has two lines and the back one, yet the mirror flag comes on: unlike the front, the
// back doesn't need equal counts.
TEST(SelectionRule, BackMirrorFollowsTheBackSelectionAlways) {
    Results r = built(1, 6, 4, true);
    select(r, Side::Back, {0});
    ApplySelectionRule(r, Side::Back);
    EXPECT_TRUE(r.back.copy);
    EXPECT_TRUE(r.back.mirror);
    EXPECT_TRUE(r.back.mirrorLabel);
}

TEST(SelectAll, TwiceIsLikeOnce) {
    Results r = built(1, 16, 8, true);
    SelectAllLines(r, Side::Back);
    const std::string once = ComposeCopyText(r, Side::Back);
    SelectAllLines(r, Side::Back);
    EXPECT_EQ(ComposeCopyText(r, Side::Back), once);
    // 16 pages at 4 per side fill four sides, so the back list has two lines.
    EXPECT_EQ(r.back.list.selCount(), 2);
    EXPECT_TRUE(r.back.copy);
    EXPECT_TRUE(r.back.mirror);
}

TEST(Mirror, FrontToBackSetsAndClearsTheMatchingLines) {
    Results r = built(1, 8, 4, true);  // front 8,1, / 6,3,  back 4,5, / 2,7,
    select(r, Side::Back, {0});
    select(r, Side::Front, {0});
    MirrorSelection(r, Side::Front);
    EXPECT_FALSE(r.back.list.selected(0)) << "cleared even though it was selected";
    EXPECT_TRUE(r.back.list.selected(1));
    EXPECT_EQ(r.back.list.text(1), "2,7,");
    EXPECT_TRUE(r.back.copy);
    EXPECT_TRUE(r.back.mirror);
    EXPECT_TRUE(r.back.mirrorLabel);
    EXPECT_TRUE(r.front.list.selected(0)) << "the source keeps its selection";
}

TEST(Mirror, BackToFrontLeavesTheSheetWithoutBack) {
    Results r = built(1, 6, 4, true);  // front 6,1, / 4,3,  back 2,5,
    select(r, Side::Front, {1});
    select(r, Side::Back, {0});
    MirrorSelection(r, Side::Back);
    EXPECT_TRUE(r.front.list.selected(0));
    EXPECT_TRUE(r.front.list.selected(1)) << "the last front line has no back and keeps its flag";
    EXPECT_TRUE(r.front.copy);
    EXPECT_FALSE(r.front.mirror);
}

// Mirroring an empty selection clears the target's lines but does not switch its flags off,
// whereas ApplySelectionRule on a side with nothing selected does.
TEST(Mirror, NoSelectionLeftKeepsTheTargetFlags) {
    Results r = built(1, 8, 4, true);
    select(r, Side::Back, {0});
    ApplySelectionRule(r, Side::Back);
    MirrorSelection(r, Side::Front);  // nothing selected on the front
    EXPECT_EQ(r.back.list.selCount(), 0);
    EXPECT_TRUE(r.back.copy) << "flags stay as they were when nothing is selected";
}

TEST(Mirror, TargetTooShortRaisesTheListIndexError) {
    Results r = built(1, 6, 4, true);  // F = 2, B = 1: front to back is never enabled
    try {
        // Two front lines need back indices 0 and 1, but the back list has only index 0, so the
        // error names 1.
        MirrorSelection(r, Side::Front);
        FAIL() << "no error";
    } catch (const ListIndexError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (1)");
    }
    // Valid indices run from 0 to count - 1; reading and writing both refuse anything else.
    EXPECT_THROW(r.front.list.selected(-1), ListIndexError);
    EXPECT_THROW(r.front.list.setSelected(2, true), ListIndexError);
}

// A print takes the selected lines in list order, or, when none is selected, the whole list.
TEST(PrintedSelection, IsTheSelectedLinesOrTheWholeList) {
    Results r = built(1, 16, 4, true);
    EXPECT_EQ(r.front.list.printedSelection(), std::nullopt);
    select(r, Side::Front, {3, 1});
    EXPECT_EQ(r.front.list.printedSelection(), (std::vector<int>{1, 3}));
    EXPECT_EQ(r.back.list.printedSelection(), std::nullopt);
    // With the last line cleared the answer is nullopt again, not an empty vector, which would
    // mean printing no lines.
    r.front.list.setSelected(1, false);
    r.front.list.setSelected(3, false);
    EXPECT_EQ(r.front.list.printedSelection(), std::nullopt);
}

}  // namespace
}  // namespace listoran
