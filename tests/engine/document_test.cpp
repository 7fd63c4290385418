// SPDX-License-Identifier: GPL-3.0-or-later
// The window's document: what opening one does to the fields, which document commands can
// run, and which layouts can be printed from which documents.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/window/document_pages.h"
#include "engine/window/main_window_logic.h"
#include "tests/engine/test_support.h"

namespace listoran {
namespace {

class WindowWithDocument : public testing::Test {
protected:
    WindowWithDocument() { w.FormCreate(); }

    // A window left in some state by earlier work: mode, pages per sheet and fields.
    void prepare(bool twoSided, RadioButton& perSheet, const std::u16string& first,
                 const std::u16string& last) {
        (twoSided ? w.RadioButton2 : w.RadioButton1).check();
        perSheet.check();
        w.SpinEdit2.setText(last);
        w.SpinEdit1.setText(first);
        w.SpinEdit2.setText(last);
    }

    test::RecordingClipboard clipboard;
    MainWindowLogic w{clipboard};
};

TEST_F(WindowWithDocument, OpeningSetsTheFieldsToTheWholeDocumentWhateverTheyHeld) {
    struct Before {
        bool twoSided;
        RadioButton MainWindowLogic::*perSheet;
        const char* first;
        const char* last;
    };
    const Before befores[] = {
        {false, &MainWindowLogic::RadioButton3, "1", "2"},
        {false, &MainWindowLogic::RadioButton5, "900", "999"},
        {true, &MainWindowLogic::RadioButton4, "1", "16"},
        {true, &MainWindowLogic::RadioButton5, "17", "48"},
        {true, &MainWindowLogic::RadioButton3, "500", "1000"},
    };
    for (const Before& before : befores) {
        for (std::int32_t pages = 1; pages <= kMaxDocumentPages; ++pages) {
            MainWindowLogic window{clipboard};
            window.FormCreate();
            (before.twoSided ? window.RadioButton2 : window.RadioButton1).check();
            (window.*before.perSheet).check();
            window.SpinEdit2.setText(test::u16(before.last));
            window.SpinEdit1.setText(test::u16(before.first));
            window.SpinEdit1.leave();
            window.SpinEdit2.setText(test::u16(before.last));
            window.SpinEdit2.leave();
            window.openDocument(pages);
            SCOPED_TRACE("before " + std::string(before.first) + ".." + before.last +
                         (before.twoSided ? " two-sided" : " one-sided") + ", " +
                         std::to_string(pages) + " pages");
            ASSERT_EQ(window.SpinEdit1.text(), u"1");
            // Two-sided, the last page goes to the end of the whole sheet that holds the
            // document's last page; the pages after it print blank.
            const std::int32_t step = window.SpinEdit2.Increment();
            ASSERT_EQ(window.SpinEdit2.Value(), (pages + step - 1) / step * step);
            ASSERT_EQ(window.documentPages(), pages);
        }
    }
}

// With a document open, the cut to whole sheets keeps the document's last page: it rounds the
// page count up where rounding down would end before it, and is the specified cut otherwise.
TEST_F(WindowWithDocument, WholeSheetsKeepTheDocumentsLastPage) {
    struct Step {
        const char* name;
        std::function<void(MainWindowLogic&)> act;
        const char16_t* first;
        const char16_t* last;
    };
    const Step steps[] = {
        {"opened one-sided", [](MainWindowLogic& w) { w.openDocument(37); }, u"1", u"37"},
        {"two-sided, 2 per sheet", [](MainWindowLogic& w) { w.RadioButton2.check(); }, u"1", u"38"},
        {"4 per sheet", [](MainWindowLogic& w) { w.RadioButton4.check(); }, u"1", u"40"},
        {"8 per sheet", [](MainWindowLogic& w) { w.RadioButton5.check(); }, u"1", u"40"},
        // 2..40 cut down would be 2..33, before page 37.
        {"first page 2", [](MainWindowLogic& w) { w.SpinEdit1.setText(u"2"); }, u"2", u"41"},
        {"one-sided again", [](MainWindowLogic& w) { w.RadioButton1.check(); }, u"2", u"41"},
        {"two-sided again", [](MainWindowLogic& w) { w.RadioButton2.check(); }, u"2", u"41"},
        // Without a document, the cut is down: 3..41 holds 39 pages, 3..34 32.
        {"closed, first page 3",
         [](MainWindowLogic& w) {
             w.closeDocument();
             w.SpinEdit1.setText(u"3");
         },
         u"3", u"34"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(w);
        EXPECT_EQ(w.SpinEdit1.text(), step.first);
        EXPECT_EQ(w.SpinEdit2.text(), step.last);
    }

    MainWindowLogic fresh{clipboard};
    fresh.FormCreate();
    fresh.RadioButton4.check();
    fresh.RadioButton2.check();
    fresh.openDocument(37);
    EXPECT_EQ(fresh.SpinEdit2.text(), u"40");
    EXPECT_EQ(fresh.Label4, "40");
    EXPECT_EQ(fresh.Label12, "10");
    // Where rounding down reaches the document's end, the specified cut stands: 1..41 of a
    // 37-page document at 4 per sheet becomes 1..40.
    fresh.SpinEdit2.setText(u"41");
    fresh.SpinEdit1.setText(u"1");
    fresh.RadioButton5.check();
    EXPECT_EQ(fresh.SpinEdit2.text(), u"40");
}

TEST_F(WindowWithDocument, RefusesDocumentsTheWindowCannotTakeWithoutChangingAnything) {
    prepare(true, w.RadioButton4, u"5", u"12");
    for (const std::int32_t pages : {0, kMaxDocumentPages + 1, 250000}) {
        try {
            w.openDocument(pages);
            FAIL() << pages << " pages were taken";
        } catch (const DocumentError& e) {
            if (pages > 0) {
                EXPECT_NE(std::string(e.what()).find("listoran-layout"), std::string::npos)
                    << e.what();
                EXPECT_NE(std::string(e.what()).find(std::to_string(pages)), std::string::npos)
                    << e.what();
            }
        }
        EXPECT_EQ(w.SpinEdit1.text(), u"5");
        EXPECT_EQ(w.SpinEdit2.text(), u"12");
        EXPECT_FALSE(w.documentPages().has_value());
    }
}

TEST_F(WindowWithDocument, DocumentCommandsFollowTheDocumentAndTheLayoutOnShow) {
    using Commands = MainWindowLogic::DocumentCommands;
    EXPECT_EQ(w.documentCommands(), Commands{});

    w.RadioButton2.check();
    w.RadioButton4.check();
    w.openDocument(16);
    EXPECT_EQ(w.documentCommands(), (Commands{.close = true}));
    EXPECT_EQ(w.shownLayout(), nullptr);

    w.Button2Click();
    EXPECT_EQ(w.documentCommands(),
              (Commands{.save = true, .printFronts = true, .printBacks = true, .close = true}));
    ASSERT_NE(w.shownLayout(), nullptr);
    EXPECT_EQ(w.shownLayout()->job().lastPage, 16);

    // Any change of the job takes the lists, and the sheets with them.
    w.SpinEdit2.setText(u"12");
    EXPECT_EQ(w.documentCommands(), (Commands{.close = true}));
    EXPECT_EQ(w.shownLayout(), nullptr);

    // One-sided sheets have no backs to print.
    w.RadioButton1.check();
    w.Button2Click();
    EXPECT_EQ(w.documentCommands(), (Commands{.save = true, .printFronts = true, .close = true}));

    // Closing keeps the fields and the lists: they are the page-list tool's again.
    w.closeDocument();
    EXPECT_EQ(w.documentCommands(), Commands{});
    EXPECT_EQ(w.SpinEdit2.text(), u"12");
    EXPECT_GT(w.results.front.list.count(), 0);
}

TEST(LayoutInDocument, TheFirstPageMustBeInTheDocumentAndLaterPagesPrintBlank) {
    struct Case {
        std::int32_t first, last, perSheet;
        bool twoSided;
        std::int32_t documentPages;
        bool printable;
    };
    const Case cases[] = {
        {1, 16, 4, true, 16, true},
        {1, 12, 4, true, 10, true},  // a whole booklet with two blank pages
        {9, 16, 4, true, 10, true},
        {10, 11, 2, false, 10, true},
        {11, 12, 2, false, 10, false},  // nothing of the document at all
        {0, 7, 8, true, 10, false},
        {-3, 4, 8, true, 10, false},
        {1, 2, 2, false, 1, true},
    };
    for (const Case& c : cases) {
        const Layout layout = layoutOf({c.first, c.last, c.perSheet, c.twoSided});
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last) + " of " +
                     std::to_string(c.documentPages));
        if (c.printable) {
            EXPECT_NO_THROW(checkLayoutInDocument(layout, c.documentPages));
            continue;
        }
        try {
            checkLayoutInDocument(layout, c.documentPages);
            ADD_FAILURE() << "not refused";
        } catch (const DocumentError& e) {
            // The message names the document's pages, so the user knows what to type.
            const std::string pages = "с 1 по " + std::to_string(c.documentPages);
            EXPECT_NE(std::string(e.what()).find(pages), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace listoran
