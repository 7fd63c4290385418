// SPDX-License-Identifier: GPL-3.0-or-later
// The page rules as the user meets them: each case starts from the window's start-up state
// and drives the fields and buttons, with the change handling nested as in the window.

#include "engine/window/job_rules.h"

#include <gtest/gtest.h>

#include "engine/window/main_window_logic.h"
#include "tests/engine/test_support.h"

namespace listoran {
namespace {

// Drives a whole window logic object through its fields, arrows and radio buttons and checks what
// the page rules make of the input. A change in one field runs rules that may move the other
// field, its limits, the counts and the scheme picture's name, so the order of the steps in a test
// is part of what it checks. The fixture starts each test in the start-up state and records every
// scheme change. A last test calls the counting rule directly on loose controls, for ranges that
// are awkward to reach through the window.
class PageRules : public testing::Test {
protected:
    PageRules() {
        // Set before FormCreate, so that the schemes loaded during start-up are recorded too;
        // StartUpState checks that there are two.
        w.setOnSchemeChange([this] { schemes.push_back(w.schemeName()); });
        w.FormCreate();
    }

    // Selects the whole text and types `digits` over it one key at a time, as a user does:
    // the first key replaces the selection.
    static void retype(SpinField& f, std::string_view digits) {
        const std::u16string typed = test::u16(digits);
        // An empty `digits` just empties the field. Otherwise the rules run for each shorter
        // number on the way: typing 13 makes them handle 1 first.
        f.setText(typed.substr(0, 1));
        for (std::size_t i = 1; i < typed.size(); ++i) {
            // A refused key ends only retype, since ASSERT returns from the function it stands in;
            // the calling test goes on.
            ASSERT_TRUE(f.typeKey(typed[i]));
        }
    }

    void expectLastPage(const std::u16string& text, std::int32_t min, std::int32_t max,
                        std::int32_t step) {
        EXPECT_EQ(w.SpinEdit2.text(), text);
        EXPECT_EQ(w.SpinEdit2.MinValue(), min);
        EXPECT_EQ(w.SpinEdit2.MaxValue(), max);
        EXPECT_EQ(w.SpinEdit2.Increment(), step);
    }

    void expectCounts(const std::string& pages, const std::string& sheets) {
        EXPECT_EQ(w.Label4, pages);
        EXPECT_EQ(w.Label12, sheets);
    }

    // Two-sided with the given pages per sheet, from start-up.
    void twoSided(RadioButton& perSheet) {
        w.RadioButton2.check();
        perSheet.check();
    }

    // Must stay above w, whose constructor takes it.
    test::RecordingClipboard clipboard;
    MainWindowLogic w{clipboard};
    std::vector<std::string> schemes;
};

TEST_F(PageRules, StartUpState) {
    EXPECT_EQ(w.SpinEdit1.text(), u"1");
    EXPECT_EQ(w.SpinEdit1.MinValue(), 1);
    EXPECT_EQ(w.SpinEdit1.MaxValue(), 2);
    expectLastPage(u"2", 1, 1000, 1);
    expectCounts("2", "1");
    EXPECT_FALSE(w.Print2);
    EXPECT_TRUE(w.RadioButton1.Checked());
    EXPECT_TRUE(w.RadioButton3.Checked());
    EXPECT_EQ(schemes, (std::vector<std::string>{"1_2", "1_2"})) << "loaded twice at start-up";
}

TEST_F(PageRules, OneSidedCountsThenTwoSidedCutsToWholeSheets) {
    w.RadioButton4.check();
    retype(w.SpinEdit2, "10");
    expectCounts("10", "3");
    // 1..10 holds two whole sheets of 4, so the last page drops to 8. The lower limit is the end
    // of the first sheet, 1 + 4 - 1 = 4.
    w.RadioButton2.check();
    expectLastPage(u"8", 4, 1000, 4);
    expectCounts("8", "2");
    EXPECT_EQ(w.SpinEdit1.MaxValue(), 8) << "the nested last-page rule ran";
    EXPECT_TRUE(w.Print2);
    EXPECT_EQ(schemes.back(), "2_4");
}

TEST_F(PageRules, EightPerSheetMovesTheMaximumAndClampsTheSnap) {
    twoSided(w.RadioButton3);
    retype(w.SpinEdit2, "4");
    retype(w.SpinEdit1, "3");
    expectLastPage(u"4", 4, 1000, 2);
    // 3..4 holds no whole sheet of 8, so the cut alone would end at page 2; the lower limit 3 + 8
    // - 1 = 10 lifts it to one full sheet.
    w.RadioButton5.check();
    expectLastPage(u"10", 10, 1002, 8);
    expectCounts("8", "1");
    EXPECT_EQ(w.SpinEdit1.MaxValue(), 10);
}

TEST_F(PageRules, FirstPageStepsSnapTheLastPageDown) {
    twoSided(w.RadioButton4);
    retype(w.SpinEdit2, "8");
    // 2..8 holds 7 pages, so one whole sheet remains and ends at 5. Stepping back to 1 then cuts
    // 1..5 to 1..4: the earlier 8 does not return.
    w.SpinEdit1.UpClick();
    EXPECT_EQ(w.SpinEdit1.text(), u"2");
    expectLastPage(u"5", 5, 1000, 4);
    expectCounts("4", "1");
    w.SpinEdit1.DownClick();
    expectLastPage(u"4", 4, 1000, 4);
    expectCounts("4", "1");
}

TEST_F(PageRules, TypedLastPageStaysUntilAnArrowOrLeaving) {
    twoSided(w.RadioButton4);
    retype(w.SpinEdit2, "7");
    EXPECT_EQ(w.SpinEdit2.text(), u"7");
    expectCounts("7", "2");
    // An arrow moves by the step of 4 from the typed number, without cutting to whole sheets: 7 +
    // 4 = 11, and below, 7 - 4 = 3 before the limit applies.
    w.SpinEdit2.UpClick();
    EXPECT_EQ(w.SpinEdit2.text(), u"11");
    retype(w.SpinEdit2, "7");
    w.SpinEdit2.DownClick();
    EXPECT_EQ(w.SpinEdit2.text(), u"4") << "3 is raised to the lower limit";
}

TEST_F(PageRules, FirstPageAboveLastShowsNegativeCountsUntilLeft) {
    retype(w.SpinEdit2, "5");
    retype(w.SpinEdit1, "9");
    expectLastPage(u"5", 9, 1000, 1);
    // 5 - 9 + 1 = -3 pages, and -3 / 2 truncates to -1 sheet. Leaving the field then lowers 9 to
    // its maximum, the last page 5.
    expectCounts("-3", "-1");
    w.SpinEdit1.leave();
    EXPECT_EQ(w.SpinEdit1.text(), u"5");
    expectCounts("1", "1");
}

TEST_F(PageRules, OneSidedFirstPageNeverMovesTheLastPage) {
    for (RadioButton* perSheet : {&w.RadioButton3, &w.RadioButton4, &w.RadioButton5}) {
        perSheet->check();
        retype(w.SpinEdit2, "20");
        for (const char* first : {"1", "3", "7", "20", "21", "999", ""}) {
            retype(w.SpinEdit1, first);
            EXPECT_EQ(w.SpinEdit2.text(), u"20") << "first page " << first;
        }
        retype(w.SpinEdit1, "1");
    }
}

TEST_F(PageRules, EqualLimitsOfTheFirstPageMeanNoClamp) {
    w.SpinEdit2.DownClick();
    EXPECT_EQ(w.SpinEdit2.text(), u"1");
    EXPECT_EQ(w.SpinEdit1.MinValue(), 1);
    EXPECT_EQ(w.SpinEdit1.MaxValue(), 1);
    // Both limits are 1 here, which counts as no limits, so leaving the field keeps the 5.
    retype(w.SpinEdit1, "5");
    w.SpinEdit1.leave();
    EXPECT_EQ(w.SpinEdit1.text(), u"5");
    expectCounts("-3", "-1");
    EXPECT_EQ(w.SpinEdit2.MinValue(), 5);
    w.SpinEdit2.UpClick();
    EXPECT_EQ(w.SpinEdit2.text(), u"5") << "2 is raised to the lower limit 5";
    EXPECT_EQ(w.SpinEdit1.MaxValue(), 5);
}

TEST_F(PageRules, EachKeystrokeRunsTheRuleForTheNumberSoFar) {
    twoSided(w.RadioButton4);
    retype(w.SpinEdit2, "16");
    retype(w.SpinEdit1, "13");
    expectLastPage(u"16", 16, 1000, 4);
    // The field now reads 130, so the last page is lifted to 130 + 4 - 1 = 133. Backspace makes it
    // 13 again, and the 121 pages of 13..133 are cut to 120, ending at 132 and not at the earlier
    // 16.
    ASSERT_TRUE(w.SpinEdit1.typeKey(u'0'));
    EXPECT_EQ(w.SpinEdit2.text(), u"133");
    ASSERT_TRUE(w.SpinEdit1.typeKey(8));  // Backspace
    EXPECT_EQ(w.SpinEdit1.text(), u"13");
    EXPECT_EQ(w.SpinEdit2.text(), u"132");
    expectCounts("120", "30");
}

TEST_F(PageRules, BackToOneSidedKeepsTheLastPageAndItsMaximum) {
    twoSided(w.RadioButton5);
    retype(w.SpinEdit1, "3");
    retype(w.SpinEdit2, "26");
    // Read before the switch, because going back to one-sided must leave the maximum as it was;
    // the lower limit does change, to the first page itself.
    const std::int32_t max = w.SpinEdit2.MaxValue();
    w.RadioButton1.check();
    expectLastPage(u"26", 3, max, 1);
    EXPECT_FALSE(w.Print2);
    EXPECT_EQ(schemes.back(), "1_8");
}

TEST_F(PageRules, EmptiedFirstPageReadsAsOneAndStaysEmpty) {
    twoSided(w.RadioButton4);
    retype(w.SpinEdit2, "12");
    retype(w.SpinEdit1, "");
    EXPECT_EQ(w.SpinEdit1.Value(), 1);
    expectCounts("12", "3");
    w.SpinEdit1.leave();
    EXPECT_EQ(w.SpinEdit1.text(), u"");
    // The lists are built from 1..12 although the first field shows nothing.
    w.Button2Click();
    EXPECT_EQ(test::lines(w.results.front.list),
              (std::vector<std::string>{"12,1,", "10,3,", "8,5,"}));
}

TEST_F(PageRules, ArrowsCarryTheFirstPagePastItsTypedLength) {
    // Comes first because the first page's maximum follows the last page; the Up arrow below needs
    // it to be 1000.
    retype(w.SpinEdit2, "1000");
    retype(w.SpinEdit1, "999");
    EXPECT_FALSE(w.SpinEdit1.typeKey(u'9')) << "three typed characters at most";
    w.SpinEdit1.UpClick();
    EXPECT_EQ(w.SpinEdit1.text(), u"1000");
    EXPECT_FALSE(w.SpinEdit2.typeKey(u'1')) << "four typed characters at most";
    EXPECT_FALSE(w.SpinEdit2.typeKey(13)) << "Enter only beeps";
}

TEST(CountUpdate, SheetCountRoundsUpOnlyForPositiveCounts) {
    struct Case {
        int first, last, dn;
        const char* pages;
        const char* sheets;
    };
    // Negative counts truncate: -2 / 2 is -1 sheet, but -1 / 2 is 0. A positive count takes in the
    // started sheet, so 17 pages at 8 need 3.
    for (const Case& c :
         {Case{1, 10, 4, "10", "3"}, Case{1, 8, 4, "8", "2"}, Case{5, 2, 2, "-2", "-1"},
          Case{5, 3, 2, "-1", "0"}, Case{5, 4, 8, "0", "0"}, Case{1, 1, 8, "1", "1"},
          Case{1, 17, 8, "17", "3"}}) {
        SpinField first({.minValue = 1, .maxValue = 999, .value = c.first, .increment = 1});
        SpinField last({.minValue = 1, .maxValue = 1000, .value = c.last, .increment = 1});
        RadioGroup modes, perSheet;
        RadioButton two(modes, 0, false), r2(perSheet, 2, c.dn == 2), r4(perSheet, 4, c.dn == 4),
            r8(perSheet, 8, c.dn == 8);
        std::string pages, sheets;
        bool print2 = false;
        const std::optional<std::int32_t> noDocument;
        // There is no window behind these controls, so no rule moves a range such as 5..2 before
        // it is counted. updateCounts writes its results into the strings and the flag given here.
        JobControls controls{first, last, two, r2, r4, r8, pages, sheets, print2, noDocument};
        EXPECT_EQ(pickPagesPerSheet(controls), c.dn);
        updateCounts(controls, pickPagesPerSheet(controls));
        EXPECT_EQ(pages, c.pages) << c.first << ".." << c.last;
        EXPECT_EQ(sheets, c.sheets) << c.first << ".." << c.last << " dn " << c.dn;
    }
}

}  // namespace
}  // namespace listoran
