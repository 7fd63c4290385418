// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/window/main_window_logic.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "tests/engine/test_support.h"

namespace listoran {
namespace {

// Drives the main window logic through its controls and reads back the labels, list contents and
// panel flags that a screen would show. The fixture's constructor has already run FormCreate when
// a test begins. A test then sets radio buttons and page fields, builds with Button2Click and
// clicks the buttons that select, copy or mirror lines. The results stay in w.results until a
// parameter changes, and copied text lands in the recording clipboard.
class MainWindow : public testing::Test {
protected:
    MainWindow() {
        // Set before FormCreate so that the picture loads made during start-up are counted as
        // well; one test expects exactly two of them.
        w.setOnSchemeChange([this] { ++pictureLoads; });
        w.FormCreate();
    }

    // The enabled flags of one result panel, in the order of the state table.
    static std::vector<bool> flags(const ResultPanel& p) {
        return {p.panel, p.heading, p.selectAll, p.copy, p.mirror, p.mirrorLabel};
    }

    // Builds the two-sided job of pages 1 to 16 with 4 pages per sheet. The last page is written
    // as "1" and then "16", the texts the field passes through while 16 is typed.
    void typicalJob() {
        w.RadioButton4.check();
        w.RadioButton2.check();
        w.SpinEdit2.setText(u"1");
        w.SpinEdit2.setText(u"16");
        w.Button2Click();
    }

    test::RecordingClipboard clipboard;
    // Must stay declared after clipboard, which it is built from: members are initialised in
    // declaration order.
    MainWindowLogic w{clipboard};
    int pictureLoads = 0;
};

// Six entries to match what flags() returns, since vectors of different lengths never compare
// equal.
const std::vector<bool> kAllOff(6, false);

TEST_F(MainWindow, StartsWithNoResult) {
    EXPECT_TRUE(w.Button2Enabled);
    EXPECT_FALSE(w.Label10Visible);
    EXPECT_EQ(flags(w.results.front), kAllOff);
    EXPECT_EQ(flags(w.results.back), kAllOff);
    EXPECT_FALSE(w.results.back.note);
    EXPECT_EQ(w.results.front.list.count(), 0);
    EXPECT_EQ(w.results.back.list.count(), 0);
}

// 16 pages at 4 per sheet make 4 sheets, hence four lines of two pages in each list. Right after
// the build the select-all flags are on, while copy and mirror wait for a selection.
TEST_F(MainWindow, TypicalBookletJobGivesTheFrontAndBackRanges) {
    typicalJob();
    EXPECT_EQ(w.Label4, "16");
    EXPECT_EQ(w.Label12, "4");
    EXPECT_TRUE(w.Label10Visible);
    EXPECT_FALSE(w.Button2Enabled);
    EXPECT_EQ(flags(w.results.front), (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_EQ(flags(w.results.back), (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_TRUE(w.results.back.note);
    // Button3Click has to come first: it selects the front lines that Button5Click then copies.
    w.Button3Click();
    w.Button5Click();
    EXPECT_EQ(clipboard.contents, "16,1,14,3,12,5,10,7");
    EXPECT_TRUE(w.results.front.mirror) << "same line counts on both sides";
    w.Button4Click();
    w.Button6Click();
    EXPECT_EQ(clipboard.contents, "8,9,6,11,4,13,2,15");
}

TEST_F(MainWindow, OneSidedResultKeepsTheBackPanelOff) {
    w.SpinEdit2.setText(u"5");
    w.Button2Click();
    EXPECT_EQ(test::lines(w.results.front.list), (std::vector<std::string>{"1,2,", "3,4,", "5"}));
    w.Button3Click();
    EXPECT_EQ(flags(w.results.front), (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(flags(w.results.back), kAllOff);
    EXPECT_FALSE(w.results.back.note);
}

TEST_F(MainWindow, EveryParameterChangeResetsTheResults) {
    const std::vector<std::function<void()>> changes = {
        [&] { w.SpinEdit1.setText(u"2"); },  [&] { w.SpinEdit2.setText(u"30"); },
        [&] { w.RadioButton5.check(); },    [&] { w.RadioButton1.check(); },
        [&] { w.SpinEdit2.UpClick(); },     [&] { w.SpinEdit1.DownClick(); },
    };
    w.RadioButton2.check();
    w.SpinEdit2.setText(u"16");
    for (std::size_t k = 0; k < changes.size(); ++k) {
        // The changes add up from round to round. The fourth one switches to one-sided printing,
        // so two-sided mode is restored before the next build to fill the back list again.
        if (w.RadioButton1.Checked()) w.RadioButton2.check();
        w.Button2Click();
        w.Button3Click();
        // Stops here if the build did not finish, because the reset below would then prove
        // nothing.
        ASSERT_FALSE(w.Button2Enabled);
        changes[k]();
        SCOPED_TRACE(k);
        EXPECT_TRUE(w.Button2Enabled);
        EXPECT_EQ(w.results.front.list.count(), 0);
        EXPECT_EQ(w.results.back.list.count(), 0);
        EXPECT_EQ(flags(w.results.front), kAllOff);
        EXPECT_EQ(flags(w.results.back), kAllOff);
    }
}

// RadioButton1 and RadioButton3 are already checked at the start, so checking them again is no
// change and must neither clear the results nor reload the picture.
TEST_F(MainWindow, CheckingTheCheckedButtonKeepsTheResults) {
    w.Button2Click();
    const int loads = pictureLoads;
    w.RadioButton1.check();
    w.RadioButton3.check();
    EXPECT_FALSE(w.Button2Enabled);
    EXPECT_EQ(w.results.front.list.count(), 1);
    EXPECT_EQ(pictureLoads, loads);
}

TEST_F(MainWindow, PictureFollowsModeAndPagesPerSheetOnly) {
    const int atStart = pictureLoads;
    EXPECT_EQ(atStart, 2);
    w.RadioButton2.check();
    w.RadioButton5.check();
    EXPECT_EQ(w.schemeName(), "2_8");
    w.RadioButton1.check();
    EXPECT_EQ(w.schemeName(), "1_8");
    const int loads = pictureLoads;
    w.SpinEdit1.setText(u"3");
    w.SpinEdit2.setText(u"40");
    w.Button2Click();
    EXPECT_EQ(pictureLoads, loads);
}

TEST_F(MainWindow, MirrorPanelsWithOneFrontLineMore) {
    w.RadioButton4.check();
    w.RadioButton2.check();
    w.SpinEdit2.setText(u"6");  // 6 pages: two fronts, one back
    w.Button2Click();
    w.Button3Click();
    EXPECT_FALSE(w.results.front.mirror);
    w.Button4Click();
    EXPECT_TRUE(w.results.back.mirror);
    // Clears the front lines directly in the list, so that a flag found set after Panel5Click can
    // only come from the mirroring.
    w.results.front.list.setSelected(0, false);
    w.results.front.list.setSelected(1, false);
    w.Panel5Click();
    EXPECT_TRUE(w.results.front.list.selected(0));
    EXPECT_FALSE(w.results.front.list.selected(1));
    EXPECT_TRUE(w.results.front.copy);
    EXPECT_FALSE(w.results.front.mirror);
}

TEST_F(MainWindow, RefusedBuildStaysInNoResult) {
    w.RadioButton2.check();
    w.RadioButton4.check();
    w.SpinEdit2.setText(u"9");  // typed: 9 pages, 2 pages a side
    try {
        w.Button2Click();
        FAIL() << "built a layout that loses page 5";
    } catch (const LostPagesError& e) {
        EXPECT_NE(std::string(e.what()).find("(9)"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("(2)"), std::string::npos);
    }
    // The refusal leaves the build button on and the lists empty, so the user can correct the
    // number and build again, as the 10-page job does.
    EXPECT_TRUE(w.Button2Enabled);
    EXPECT_EQ(w.results.front.list.count(), 0);
    EXPECT_EQ(flags(w.results.front), kAllOff);
    w.SpinEdit2.setText(u"10");  // 10 pages: a front without back, nothing lost
    w.Button2Click();
    EXPECT_EQ(w.results.front.list.count(), 3);
    EXPECT_EQ(w.results.back.list.count(), 2);
}

}  // namespace
}  // namespace listoran
