// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven through its real widgets, on the offscreen platform.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QtTest>

#include "desktop/application_title.h"
#include "tests/support/main_window_controls.h"
#include "tests/support/modal_answers.h"
#include "tests/support/window_driver.h"
#include "ui/error_report.h"
#include "ui/main_window.h"
#include "ui/menu_text.h"
#include "ui/scheme_picture.h"
#include "ui/spin_edit.h"

using windowdriver::click;
using windowdriver::clickLine;
using windowdriver::currentLine;
using windowdriver::lineCount;
using windowdriver::lineRect;
using windowdriver::lines;
using windowdriver::lineSelected;
using windowdriver::ModalAnswers;
using windowdriver::retype;
using windowdriver::selectedLines;

// Drives the real main window by mouse and keyboard and checks what a user would see or find on
// the clipboard. Qt Test runs each private slot as a test, apart from initTestCase, init, cleanup
// and the slots ending in _data, which supply rows to the test of the same name. A fresh window is
// built before each test and each row, so no state passes between them except the clipboard, which
// is reset too. A typical test picks the mode and pages per sheet, types the page numbers, builds
// the two lists with Button2, selects lines and copies them. The helpers in windowdriver do the
// clicking and list reading, while c() gives access to the window's widgets. A failed check
// returns from the test at once, so later checks may rely on earlier ones.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Owns the window. It is declared before controls, so at destruction controls goes first,
    // while the window it was built from still exists.
    std::unique_ptr<TForm1> form;
    // Built from the raw window pointer, so it is only usable while that window lives. init
    // replaces it each time a new window is made.
    std::unique_ptr<windowdriver::MainWindowControls> controls;
    const windowdriver::MainWindowControls& c() const { return *controls; }

    QString clipboardText() { return QGuiApplication::clipboard()->text(); }

private slots:
    // Runs once, before the first window is made. The title set here is the one
    // refusedBuildIsReportedAndStaysInNoResult expects on the error box.
    void initTestCase() { errorreport::setApplicationTitle(listoran::applicationTitle()); }

    void init() {
        // A known text lets a test tell "nothing was copied" from "something was copied", and
        // removes what the previous test left on the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier text"));
        form = std::make_unique<TForm1>();
        controls = std::make_unique<windowdriver::MainWindowControls>(form.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        // Keyboard focus needs an active window, and many tests depend on focus, for example on a
        // field being left. If the wait fails here, Qt Test skips the test function itself.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // Only the window is destroyed. controls still refers to its widgets until the next init, so
    // c() must not be used after this point.
    void cleanup() { form.reset(); }

    void startsInNoResultState() {
        // The initial settings are one-sided, 2 pages per sheet, pages 1 to 2, which makes 2 pages
        // (Label4) on 1 sheet (Label12).
        QCOMPARE(c().clientArea->size(), QSize(688, 574));
        QCOMPARE(c().SpinEdit1->text(), QStringLiteral("1"));
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("2"));
        QCOMPARE(c().Label4->text(), QStringLiteral("2"));
        QCOMPARE(c().Label12->text(), QStringLiteral("1"));
        QVERIFY(c().RadioButton1->isChecked());
        QVERIFY(c().RadioButton3->isChecked());
        QVERIFY(!c().RadioButton2->isChecked());
        QVERIFY(c().Label10->isHidden());
        QVERIFY(c().Button2->isEnabled());
        QCOMPARE(lineCount(c().ListBox1), 0);
        QCOMPARE(lineCount(c().ListBox2), 0);
        // The casts give the braced list a single element type, since the widgets are of different
        // classes. All of these stay disabled until a result exists or lines are selected.
        for (QWidget* w : {static_cast<QWidget*>(c().Panel1), static_cast<QWidget*>(c().Panel2),
                           static_cast<QWidget*>(c().Button3), static_cast<QWidget*>(c().Button5),
                           static_cast<QWidget*>(c().Panel4), static_cast<QWidget*>(c().Label9)}) {
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        }
        // The scheme property names the picture as sides, underscore, pages per sheet: "1_2" is
        // one-sided with 2 pages per sheet.
        QCOMPARE(c().Image1->property("scheme").toString(), QStringLiteral("1_2"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Листоран"));
        QCOMPARE(QApplication::focusWidget(), c().Button1);
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Equal minimum and maximum sizes mean the user cannot resize the window, which matches
        // the absent maximize button above.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(c().SpinEdit1->accessibleName(), QStringLiteral("Номер первой страницы"));
        QCOMPARE(c().SpinEdit2->accessibleName(), QStringLiteral("Номер последней страницы"));
    }

    void typicalBookletJobPutsBothRangesOnTheClipboard() {
        // RadioButton4 sets 4 pages per sheet and RadioButton2 sets two-sided printing. Many tests
        // below start with this pair.
        click(c().RadioButton4);
        click(c().RadioButton2);
        // A two-sided sheet with 4 pages needs at least 4 of them, so the last page moves from 2
        // to 4 without being typed.
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("4"));
        QVERIFY(c().Label10->isVisible());
        QCOMPARE(c().Image1->property("scheme").toString(), QStringLiteral("2_4"));
        retype(c().SpinEdit2, QStringLiteral("16"));
        QCOMPARE(c().Label4->text(), QStringLiteral("16"));
        // 16 pages at 4 per sheet make 4 sheets, and so 4 lines in each list below.
        QCOMPARE(c().Label12->text(), QStringLiteral("4"));
        click(c().Button2);
        // The build button goes off once a result exists. A change that drops the result turns it
        // on again, as everyKeystrokeRunsTheRules checks.
        QVERIFY(!c().Button2->isEnabled());
        // Each line is one side of a sheet, and its two pages add up to first plus last page:
        // 16+1, 14+3, 12+5 and 10+7 are all 17.
        QCOMPARE(lines(c().ListBox1), QStringList({"16,1,", "14,3,", "12,5,", "10,7,"}));
        // The back list runs in the opposite sheet order: its last line, 2,15, is the back of the
        // first front line, 16,1.
        QCOMPARE(lines(c().ListBox2), QStringList({"8,9,", "6,11,", "4,13,", "2,15,"}));
        QVERIFY(c().Panel1->isEnabled() && c().Panel2->isEnabled());
        // Having a result is not enough for copying; the copy button also needs a selected line,
        // which the next click provides.
        QVERIFY(!c().Button5->isEnabled());
        // Button3 selects every front line and Button5 copies the front selection. Button4 and
        // Button6 do the same for the back.
        click(c().Button3);
        click(c().Button5);
        // The lines are joined in list order and the comma that ends the last line is dropped.
        QCOMPARE(clipboardText(), QStringLiteral("16,1,14,3,12,5,10,7"));
        click(c().Button4);
        click(c().Button6);
        QCOMPARE(clipboardText(), QStringLiteral("8,9,6,11,4,13,2,15"));
    }

    // A screen reader finds each line of a list by its text, and whether it is selected.
    void screenReadersSeeEachLineAndWhetherItIsSelected() {
        click(c().RadioButton4);
        click(c().RadioButton2);
        retype(c().SpinEdit2, QStringLiteral("16"));
        click(c().Button2);
        // Selects only the second front line, while Button4 then selects the whole back list, so
        // both partial and full selection are covered.
        clickLine(c().ListBox1, 1);
        click(c().Button4);
        const std::pair<QListView*, QString> expected[] = {
            {c().ListBox1, QStringLiteral("16,1, 14,3,* 12,5, 10,7,")},
            {c().ListBox2, QStringLiteral("8,9,* 6,11,* 4,13,* 2,15,*")},
        };
        for (const auto& [list, want] : expected) {
            QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
            QVERIFY(view != nullptr);
            QStringList seen;
            // Every child is collected, so an extra or missing accessible child also shows up as a
            // difference in the joined text.
            for (int i = 0; i < view->childCount(); ++i) {
                const QAccessibleInterface* line = view->child(i);
                // A star after the name marks a line reported as selected, which lets one string
                // comparison cover both text and state.
                seen << line->text(QAccessible::Name) + (line->state().selected ? "*" : "");
            }
            QCOMPARE(seen.join(u' '), want);
        }
    }

    void linesToggleAndMirrorToTheMatchingSheet() {
        click(c().RadioButton4);
        click(c().RadioButton2);
        retype(c().SpinEdit2, QStringLiteral("8"));
        click(c().Button2);
        clickLine(c().ListBox1, 0);
        QVERIFY(c().Button5->isEnabled());
        QVERIFY(c().Panel4->isEnabled());
        click(c().Label14);  // the label mirrors like its panel
        QVERIFY(lineSelected(c().ListBox2, 1));
        QVERIFY(!lineSelected(c().ListBox2, 0));
        // Mirroring alone is enough to enable copying of the back, without any click in that list.
        QVERIFY(c().Button6->isEnabled());
        clickLine(c().ListBox1, 0);  // toggles off again
        QVERIFY(!lineSelected(c().ListBox1, 0));
        QVERIFY(!c().Button5->isEnabled());
        QVERIFY(!c().Panel4->isEnabled());
        click(c().Button6);
        QCOMPARE(clipboardText(), QStringLiteral("2,7"));
    }

    // Only a click changes the selection, toggling the line clicked; modifier keys do not make
    // a range, a drag does not select the lines it crosses, and Ctrl+A selects nothing. One-sided,
    // pages 1 to 16: the second line (3,4,) is clicked first, then the fifth (9,10,) is acted on.
    void aClickTogglesOnlyTheLineClicked_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("copied");
        // One-sided lines hold pages 2r+1 and 2r+2 for row r, so row 1 is 3,4 and row 4 is 9,10.
        // Both copied means the second action added its line and kept the first.
        QTest::newRow("click") << "click" << "3,4,9,10";
        QTest::newRow("Shift+click") << "shift" << "3,4,9,10";
        QTest::newRow("Ctrl+click") << "ctrl" << "3,4,9,10";
        QTest::newRow("press, drag to the eighth line, release") << "drag" << "3,4,9,10";
        QTest::newRow("Space on the focused line") << "space" << "3,4,9,10";
        // The first click turns row 4 on and the second turns it off again, which leaves only 3,4.
        QTest::newRow("double-click: two clicks") << "double" << "3,4";
        QTest::newRow("Ctrl+A") << "ctrl+a" << "3,4";
    }
    void aClickTogglesOnlyTheLineClicked() {
        QFETCH(QString, action);
        QFETCH(QString, copied);
        retype(c().SpinEdit2, QStringLiteral("16"));
        click(c().Button2);
        QListView* list = c().ListBox1;
        QWidget* viewport = list->viewport();
        const auto lineCentre = [list](int row) {
            return lineRect(list, row).center();
        };
        // Leaves row 1 selected and current. The space case counts its arrow presses from here.
        clickLine(list, 1);
        if (action == QLatin1String("click")) {
            clickLine(list, 4);
        } else if (action == QLatin1String("shift")) {
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, lineCentre(4));
        } else if (action == QLatin1String("ctrl")) {
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, lineCentre(4));
        } else if (action == QLatin1String("drag")) {
            QTest::mousePress(viewport, Qt::LeftButton, {}, lineCentre(4));
            // The button stays down while the pointer moves, as on a real screen.
            for (int row = 5; row <= 7; ++row) {
                const QPoint at = lineCentre(row);
                // Built by hand so that the event can say the left button is held: no button
                // caused the move, but the left one is among those down. Without that, the list
                // would see plain hovering and not a drag.
                QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                // sendEvent delivers before it returns, which is needed here because the event
                // lives on the stack.
                QApplication::sendEvent(viewport, &move);
            }
            // The release lands on row 7, yet the expected text holds 9,10 and not 15,16: the line
            // that was pressed is the one toggled.
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, lineCentre(7));
        } else if (action == QLatin1String("double")) {
            // Qt reports the second press of a real double-click as a double-click event instead
            // of a press, so the sequence is spelled out in full. A list that ignored that event
            // would miss the second toggle.
            QTest::mousePress(viewport, Qt::LeftButton, {}, lineCentre(4));
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, lineCentre(4));
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, lineCentre(4));
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, lineCentre(4));
        } else if (action == QLatin1String("space")) {
            // Three steps down lead from row 1 to row 4. Moving must not select rows 2 and 3, or
            // they would appear in the copied text.
            for (int i = 0; i < 3; ++i) QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(currentLine(list), 4);
            QTest::keyClick(list, Qt::Key_Space);
        } else {
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        }
        click(c().Button5);
        QCOMPARE(clipboardText(), copied);
    }

    // Lines are 16 pixels high: 10 lines and a half down the list's inside is the eleventh.
    void listLinesAre16PixelsHigh() {
        retype(c().SpinEdit2, QStringLiteral("40"));
        click(c().Button2);
        QListView* list = c().ListBox1;
        // y is 168, and 168 / 16 is 10.5, so the click falls in the middle of row 10, whose pages
        // are 21 and 22. With another line height, the error would add up over ten rows and hit a
        // different line.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(40, 16 * 10 + 8));
        QCOMPARE(selectedLines(list).size(), 1);
        QCOMPARE(selectedLines(list).first(), QStringLiteral("21,22,"));
        QCOMPARE(lineRect(list, 0).height(), 16);
    }

    // 6 pages on two-sided sheets of 4 give two front lines but only one back line. The front
    // mirror then stays off whatever is selected, while the back one still works.
    void oneFrontLineMoreKeepsTheFrontMirrorOff() {
        click(c().RadioButton4);
        click(c().RadioButton2);
        retype(c().SpinEdit2, QStringLiteral("6"));
        click(c().Button2);
        QCOMPARE(lines(c().ListBox1), QStringList({"6,1,", "4,3,"}));
        QCOMPARE(lines(c().ListBox2), QStringList({"2,5,"}));
        click(c().Button3);
        QVERIFY(!c().Panel4->isEnabled());
        // Button3 selected both front lines, so these two clicks turn them off again and leave the
        // front empty before the back is mirrored.
        clickLine(c().ListBox1, 0);
        clickLine(c().ListBox1, 1);
        clickLine(c().ListBox2, 0);
        QVERIFY(c().Panel5->isEnabled());
        click(c().Panel5);
        QVERIFY(lineSelected(c().ListBox1, 0));
        QVERIFY(!lineSelected(c().ListBox1, 1));
        QVERIFY(c().Button5->isEnabled());
        QVERIFY(!c().Panel4->isEnabled());
    }

    void oneSidedResultLeavesTheBackPanelOff() {
        retype(c().SpinEdit2, QStringLiteral("5"));
        click(c().Button2);
        // An odd page count leaves the last line with one page, and that line has no trailing
        // comma.
        QCOMPARE(lines(c().ListBox1), QStringList({"1,2,", "3,4,", "5"}));
        click(c().Button3);
        QVERIFY(c().Button5->isEnabled());
        // With no back list there is nothing to mirror to, even though all the front lines are
        // selected.
        QVERIFY(!c().Panel4->isEnabled());
        QVERIFY(!c().Panel2->isEnabled());
        QCOMPARE(lineCount(c().ListBox2), 0);
        click(c().Button5);
        QCOMPARE(clipboardText(), QStringLiteral("1,2,3,4,5"));
    }

    void copyWithNothingSelectedLeavesTheClipboard() {
        click(c().Button2);
        // Calling the handler directly gets past the disabled button, which would ignore a click.
        form->Button5Click();  // the button itself is disabled; the handler does nothing
        QCOMPARE(clipboardText(), QStringLiteral("earlier text"));
    }

    void everyKeystrokeRunsTheRules() {
        click(c().RadioButton4);
        click(c().RadioButton2);
        retype(c().SpinEdit2, QStringLiteral("16"));
        retype(c().SpinEdit1, QStringLiteral("13"));
        click(c().Button2);
        QTest::keyClick(c().SpinEdit1->lineEdit(), Qt::Key_0);
        // The first page now reads 130, beyond the last page 16. The last page is moved to 133, so
        // that pages 130 to 133 fill one sheet of 4.
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("133"));
        QCOMPARE(lineCount(c().ListBox1), 0);  // results reset by the keystroke
        QVERIFY(c().Button2->isEnabled());
        QTest::keyClick(c().SpinEdit1->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(c().SpinEdit1->text(), QStringLiteral("13"));
        // The first page is 13 again but the last page is still 133, which makes 121 pages. That
        // rounds down to 120, a multiple of 4, so the last page becomes 13 + 120 - 1 = 132, on 30
        // sheets.
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("132"));
        QCOMPARE(c().Label4->text(), QStringLiteral("120"));
        QCOMPARE(c().Label12->text(), QStringLiteral("30"));
    }

    void leavingAFieldClampsIt() {
        retype(c().SpinEdit2, QStringLiteral("5"));
        retype(c().SpinEdit1, QStringLiteral("9"));
        // While the field is being typed in, it may exceed the last page: 5 - 9 + 1 = -3 pages,
        // and half of that shows as -1, not -2. The limit is applied only when the field is left.
        QCOMPARE(c().Label4->text(), QStringLiteral("-3"));
        QCOMPARE(c().Label12->text(), QStringLiteral("-1"));
        QTest::keyClick(c().SpinEdit1->lineEdit(), Qt::Key_Tab);
        QCOMPARE(c().SpinEdit1->text(), QStringLiteral("5"));
        QCOMPARE(c().Label4->text(), QStringLiteral("1"));
        // Pressing an arrow of the other field leaves this one first.
        retype(c().SpinEdit1, QStringLiteral("9"));
        QTest::mouseClick(c().SpinEdit2->upButton(), Qt::LeftButton);
        // The first page is clamped to 5 before the arrow steps the last page from 5 to 6. If the
        // step came first, the limit would be 6 and this field would show 6.
        QCOMPARE(c().SpinEdit1->text(), QStringLiteral("5"));
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("6"));
        // An emptied field stays empty.
        retype(c().SpinEdit1, QString());
        QTest::keyClick(c().SpinEdit1->lineEdit(), Qt::Key_Backspace);
        QTest::keyClick(c().SpinEdit1->lineEdit(), Qt::Key_Tab);
        QCOMPARE(c().SpinEdit1->text(), QString());
    }

    void equalLimitsDoNotClamp() {
        // Brings the last page from 2 to 1, so the first page's lower and upper limits are both 1.
        // Equal limits count as no limits, which lets 5 stay below when the field is left.
        QTest::mouseClick(c().SpinEdit2->downButton(), Qt::LeftButton);
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("1"));
        retype(c().SpinEdit1, QStringLiteral("5"));
        QTest::keyClick(c().SpinEdit1->lineEdit(), Qt::Key_Tab);
        QCOMPARE(c().SpinEdit1->text(), QStringLiteral("5"));
        QCOMPARE(c().Label4->text(), QStringLiteral("-3"));
        c().SpinEdit2->lineEdit()->setFocus();
        QTest::keyClick(c().SpinEdit2->lineEdit(), Qt::Key_Up);
        // The last page steps up from 1 but cannot stop at 2, because its lower limit is the first
        // page, so it lands on 5.
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("5"));
    }

    void typingIsFilteredAndLimited() {
        retype(c().SpinEdit1, QStringLiteral("1"));
        QTest::keyClicks(c().SpinEdit1->lineEdit(), QStringLiteral("2x 34"));
        QCOMPARE(c().SpinEdit1->text(), QStringLiteral("123"));  // letters, blanks and a 4th key
        // Neither Return nor Enter may add a character or alter the number.
        QTest::keyClick(c().SpinEdit1->lineEdit(), Qt::Key_Return);
        QTest::keyClick(c().SpinEdit1->lineEdit(), Qt::Key_Enter);
        QCOMPARE(c().SpinEdit1->text(), QStringLiteral("123"));
        // Pasted text is not filtered, only cut to the length.
        QGuiApplication::clipboard()->setText(QStringLiteral("ab-cdef"));
        retype(c().SpinEdit2, QString());
        c().SpinEdit2->lineEdit()->selectAll();
        QTest::keyClick(c().SpinEdit2->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        // The last-page field holds 4 characters, one more than the first-page field, which
        // stopped at 123 above.
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("ab-c"));
        QCOMPARE(c().Label4->text(), QStringLiteral("1"));  // reads as its lower limit, the first page 123
    }

    // The length limit is for typing and pasting: a step past it shows the whole number the
    // field holds, and typing still cannot add to it.
    void steppedTextIsShownWhole_data() {
        QTest::addColumn<QString>("lastPage");
        QTest::addColumn<QString>("firstPage");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("afterTyping");
        QTest::newRow("999 up to 1000") << "1000" << "999" << true << "1000" << "1" << "1000";
        // Last page 1: the first page's limits are both 1, so nothing is clamped.
        QTest::newRow("-99 down to -100, equal limits")
            << "1" << "-99" << false << "-100" << "102" << "-100";
    }
    void steppedTextIsShownWhole() {
        QFETCH(QString, lastPage);
        QFETCH(QString, firstPage);
        QFETCH(bool, up);
        QFETCH(QString, shown);
        QFETCH(QString, count);
        QFETCH(QString, afterTyping);
        retype(c().SpinEdit2, lastPage);
        retype(c().SpinEdit1, firstPage);
        QTest::keyClick(c().SpinEdit1->lineEdit(), up ? Qt::Key_Up : Qt::Key_Down);
        // The logic object keeps its own copy of the field's text, so both it and the widget are
        // checked. They must agree after the step and again after the typed key.
        QCOMPARE(QString::fromStdU16String(form->logic().SpinEdit1.text()), shown);
        QCOMPARE(c().SpinEdit1->text(), shown);
        QCOMPARE(c().Label4->text(), count);
        // Puts the caret at the end with nothing selected. With a selection, the 5 would replace
        // text and the length limit would not be tested.
        c().SpinEdit1->lineEdit()->end(false);
        QTest::keyClick(c().SpinEdit1->lineEdit(), Qt::Key_5);
        QCOMPARE(c().SpinEdit1->text(), afterTyping);
        QCOMPARE(QString::fromStdU16String(form->logic().SpinEdit1.text()), afterTyping);
    }

    // Delete and Ctrl+X edit the field as Backspace does, and the change runs the field's rules.
    // Each key comes with the text an X server gives it: Delete carries U+007F.
    void editingKeysRunTheRules_data() {
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selected");  // characters selected after the caret
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        // Keys and modifiers are stored as int because the columns are declared so, and Qt Test
        // insists that a value's type matches its column exactly.
        const int none = Qt::NoModifier;
        const QString before = QStringLiteral("earlier text");
        QTest::newRow("Backspace") << 1 << 0 << int(Qt::Key_Backspace) << none << "\b" << before;
        QTest::newRow("Delete") << 0 << 0 << int(Qt::Key_Delete) << none << "\x7f" << before;
        // Caret 0 with one character selected covers the "1" of "13". The rows without a selection
        // reach the same "3" from either side of that digit.
        QTest::newRow("Delete, a selection")
            << 0 << 1 << int(Qt::Key_Delete) << none << "\x7f" << before;
        // Only cutting touches the clipboard, which receives the removed "1". The other rows
        // expect the text set by init.
        QTest::newRow("Ctrl+X") << 0 << 1 << int(Qt::Key_X) << int(Qt::ControlModifier) << "\x18"
                                << "1";
    }
    void editingKeysRunTheRules() {
        QFETCH(int, caret);
        QFETCH(int, selected);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        // Two-sided, 4 per sheet, pages 13 to 16, lists built; then "13" loses its "1".
        click(c().RadioButton4);
        click(c().RadioButton2);
        retype(c().SpinEdit2, QStringLiteral("16"));
        retype(c().SpinEdit1, QStringLiteral("13"));
        click(c().Button2);
        // Confirms that a result exists, so the empty list checked after the key proves the edit
        // removed it.
        QCOMPARE(lineCount(c().ListBox1), 1);
        QLineEdit* edit = c().SpinEdit1->lineEdit();
        edit->setSelection(caret, selected);
        // The key is sent with an explicit text, because a plain keyClick would choose the text
        // itself and the point here is what that text does.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        QCOMPARE(c().SpinEdit1->text(), QStringLiteral("3"));
        QCOMPARE(QString::fromStdU16String(form->logic().SpinEdit1.text()), QStringLiteral("3"));
        // The first-page rule: 14 pages round down to 12, so the last page becomes 14.
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("14"));
        // Pages 3 to 14 are 12 pages, which fill 3 sheets of 4.
        QCOMPARE(c().Label4->text(), QStringLiteral("12"));
        QCOMPARE(c().Label12->text(), QStringLiteral("3"));
        QCOMPARE(lineCount(c().ListBox1), 0);  // the edit ends the result
        QVERIFY(c().Button2->isEnabled());
        QCOMPARE(clipboardText(), clipboard);
    }

    // A key held with Alt or Meta, or Ctrl with a letter, types nothing, whatever text the
    // keyboard gives it: X11 gives Alt+Д the text «д», which made "32" the unreadable "32д".
    // Each key here is one that no menu takes, so the field is what sees it.
    void commandKeysTypeNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        const int alt = Qt::AltModifier;
        const int ctrl = Qt::ControlModifier;
        // Qt has no named constants for Cyrillic keys; their code is the Unicode value of the
        // capital letter, here U+0417 for З and, below, U+0416 for Ж.
        QTest::newRow("Alt+З") << 0x417 << alt << QStringLiteral("з");
        QTest::newRow("Alt+D") << int(Qt::Key_D) << alt << "d";
        QTest::newRow("Alt+Shift+D") << int(Qt::Key_D) << (alt | int(Qt::ShiftModifier)) << "D";
        QTest::newRow("Alt+5") << int(Qt::Key_5) << alt << "5";
        QTest::newRow("Ctrl+Alt+5") << int(Qt::Key_5) << (alt | ctrl) << "5";
        QTest::newRow("Meta+D") << int(Qt::Key_D) << int(Qt::MetaModifier) << "d";
        QTest::newRow("Ctrl+Ж") << 0x416 << ctrl << QStringLiteral("ж");
        QTest::newRow("Ctrl+Alt+Ж") << 0x416 << (alt | ctrl) << QStringLiteral("ж");
    }
    void commandKeysTypeNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        retype(c().SpinEdit2, QStringLiteral("32"));
        QLineEdit* edit = c().SpinEdit2->lineEdit();
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("32"));
        QCOMPARE(c().Label4->text(), QStringLiteral("32"));
        // Focus still being in the field shows that no menu was opened by the key.
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    // The field's own shortcuts work with whatever text the keyboard gives them: X11 gives
    // Ctrl+A the text U+0001, another keyboard the letter itself.
    void fieldShortcutsWorkWithALetterForText() {
        retype(c().SpinEdit2, QStringLiteral("32"));
        QLineEdit* edit = c().SpinEdit2->lineEdit();
        const auto press = [edit](Qt::Key key, const char* letter) {
            QTest::sendKeyEvent(QTest::Click, edit, key, QString::fromLatin1(letter),
                                Qt::ControlModifier);
        };
        // Clears any selection first, so the selected text checked next can only come from Ctrl+A.
        edit->end(false);
        press(Qt::Key_A, "a");
        QCOMPARE(edit->selectedText(), QStringLiteral("32"));
        // Copy and cut both act on the selection left by Ctrl+A, and undo then brings back what
        // the cut removed. The presses depend on this order.
        press(Qt::Key_C, "c");
        QCOMPARE(clipboardText(), QStringLiteral("32"));
        press(Qt::Key_X, "x");
        QCOMPARE(c().SpinEdit2->text(), QString());
        press(Qt::Key_Z, "z");
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("32"));
        // The page count follows the undone text too, so undo runs the field's rules as typing
        // does.
        QCOMPARE(c().Label4->text(), QStringLiteral("32"));
        // A paste is not filtered, as before.
        QGuiApplication::clipboard()->setText(QStringLiteral("4x"));
        press(Qt::Key_A, "a");
        press(Qt::Key_V, "v");
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("4x"));
    }

    void holdingAnArrowRepeats() {
        retype(c().SpinEdit2, QStringLiteral("10"));
        QTest::mousePress(c().SpinEdit2->upButton(), Qt::LeftButton);
        QTest::qWait(250);
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("10"));  // no step before the release
        QTest::qWait(500);  // past 400 ms, then every 100 ms
        QTest::mouseRelease(c().SpinEdit2->upButton(), Qt::LeftButton);
        // About 750 ms allow steps near 400, 500, 600 and 700 ms, which would give 14. The check
        // asks for at least 13, and sets no upper bound because a wait may last longer than
        // requested.
        QVERIFY2(c().SpinEdit2->text().toInt() >= 13, qPrintable(c().SpinEdit2->text()));
    }

    // These two buttons are already checked at the start. Clicking them changes no setting, so the
    // built line stays and the build button remains off.
    void checkedButtonsClickedAgainKeepTheResults() {
        click(c().Button2);
        click(c().RadioButton1);
        click(c().RadioButton3);
        QVERIFY(!c().Button2->isEnabled());
        QCOMPARE(lineCount(c().ListBox1), 1);
    }

    void pictureFollowsModeAndPagesPerSheet() {
        click(c().RadioButton2);
        click(c().RadioButton5);
        QCOMPARE(c().Image1->property("scheme").toString(), QStringLiteral("2_8"));
        // Changing the mode keeps the 8 pages per sheet, so only the first part of the name
        // changes.
        click(c().RadioButton1);
        QCOMPARE(c().Image1->property("scheme").toString(), QStringLiteral("1_8"));
        const QImage shown = c().Image1->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(132, 105));
        // The 1_8 picture is drawn from y = 13 down, as pictureRectangles shows, so this corner
        // lies above it and must be transparent.
        QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);  // the background is left out
    }

    // Which picture the radio buttons load, and that it shows on the window colour.
    void schemePictureForEachSetting_data() {
        QTest::addColumn<bool>("twoSided");
        QTest::addColumn<int>("perSheet");
        for (bool two : {false, true}) {
            for (int n : {2, 4, 8}) {
                // The row name is also the expected scheme name, which the test reads back through
                // currentDataTag.
                const QString name = QStringLiteral("%1_%2").arg(two ? 2 : 1).arg(n);
                QTest::newRow(qPrintable(name)) << two << n;
            }
        }
    }
    void schemePictureForEachSetting() {
        QFETCH(bool, twoSided);
        QFETCH(int, perSheet);
        click(twoSided ? c().RadioButton2 : c().RadioButton1);
        QRadioButton* perSheetButton = perSheet == 2   ? c().RadioButton3
                                       : perSheet == 4 ? c().RadioButton4
                                                       : c().RadioButton5;
        click(perSheetButton);
        const QString name = QTest::currentDataTag();
        QCOMPARE(c().Image1->property("scheme").toString(), name);

        // The khaki background never shows: around the sheets and in the open corner of a
        // turned-up corner the panel's colour does.
        const QRect box(c().Image1->mapTo(form.get(), QPoint(0, 0)), c().Image1->size());
        // Grabs the window and not the label's pixmap, so transparent parts show the panel's real
        // colour behind them. Coordinates in this image start at the label's corner, like those of
        // drawn.
        const QImage shown = form->grab(box).toImage();
        const QRect drawn = schemepicture::drawnRect(schemepicture::load(name).size(), box.size());
        int khaki = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor p = shown.pixelColor(x, y);
                // Adds up the differences per channel, so shades near khaki left by scaling count
                // as well. The window colour is 44 + 37 + 86 = 167 away and cannot be counted by
                // mistake.
                if (qAbs(p.red() - 224) + qAbs(p.green() - 224) + qAbs(p.blue() - 128) < 40) ++khaki;
            }
        }
        QCOMPARE(khaki, 0);
        const QColor window(180, 187, 214);
        QCOMPARE(shown.pixelColor(drawn.bottomLeft()), window);
        QCOMPARE(shown.pixelColor(drawn.bottomRight()), window);
        if (twoSided) {  // the open corner of the turned-up corner
            // One pixel in from the corner, so a cleared border pixel alone would not pass.
            QCOMPARE(shown.pixelColor(drawn.right() - 1, drawn.bottom() - 1), window);
        }

        // A page change, a build and the checked button clicked again keep the picture.
        const qint64 key = c().Image1->pixmap().cacheKey();
        retype(c().SpinEdit2, QStringLiteral("16"));
        click(c().Button2);
        click(perSheetButton);
        QCOMPARE(c().Image1->pixmap().cacheKey(), key);
    }

    void labelsGrowToTheRight() {
        const int left = c().Label4->x();
        const int width = c().Label4->width();
        retype(c().SpinEdit2, QStringLiteral("1000"));
        QCOMPARE(c().Label4->text(), QStringLiteral("1000"));
        // The text grows from one digit to four while the left edge stays put, so all the extra
        // width goes to the right.
        QCOMPARE(c().Label4->x(), left);
        QVERIFY(c().Label4->width() > width);
    }

    void refusedBuildIsReportedAndStaysInNoResult() {
        click(c().RadioButton4);
        click(c().RadioButton2);
        // With 4 pages per sheet each side holds 2, and 9 is not a multiple of 2, so one page
        // would end up in neither list.
        retype(c().SpinEdit2, QStringLiteral("9"));
        ModalAnswers answers;
        // The answer must be arranged before the click, since a modal box would otherwise wait for
        // someone to close it.
        answers.thenOk();
        click(c().Button2);
        // Retries for a while, as the box may not have been seen and answered by the time the
        // click returns.
        QTRY_COMPARE(answers.seen().size(), std::size_t{1});
        const ModalAnswers::Seen& report = answers.seen().front();
        QCOMPARE(report.title, QStringLiteral("Листоран"));
        QCOMPARE(report.icon, QMessageBox::Critical);
        QCOMPARE(report.text,
                 QStringLiteral("При двусторонней печати количество страниц в документе (9) "
                                "должно быть кратно количеству страниц на одной стороне листа "
                                "(2), иначе часть страниц не попадёт ни в один список."));
        QVERIFY(c().Button2->isEnabled());
        QCOMPARE(lineCount(c().ListBox1), 0);
        QVERIFY(!c().Panel1->isEnabled());
        retype(c().SpinEdit2, QStringLiteral("10"));
        click(c().Button2);
        // 10 pages fill 5 sides, 3 in front and 2 at the back, so the earlier refusal does not
        // block a valid build.
        QCOMPARE(lineCount(c().ListBox1), 3);
    }

    void errorReportAddsAPeriodAfterLettersAndDigits_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Cannot open clipboard" << "Cannot open clipboard.";
        QTest::newRow("digit") << "List index out of bounds (5" << "List index out of bounds (5.";
        QTest::newRow("cyrillic") << "Ошибка" << "Ошибка.";
        QTest::newRow("period") << "Done." << "Done.";
        QTest::newRow("parenthesis") << "List index out of bounds (5)"
                                     << "List index out of bounds (5)";
        QTest::newRow("comma") << "a," << "a,";
        // An empty message has no last character to look at and stays empty, without a lone
        // period.
        QTest::newRow("empty") << "" << "";
    }
    void errorReportAddsAPeriodAfterLettersAndDigits() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(errorreport::reportText(message), shown);
    }

    void exitButtonAndMenuCloseTheWindow() {
        // A QPointer turns null when its object is deleted. The last check thus proves that
        // closing only hides the window, which matters because form owns it and will delete it
        // itself.
        QPointer<TForm1> watched = form.get();
        click(c().Button1);
        QVERIFY(!form->isVisible());
        form->show();
        c().N5->trigger();
        QVERIFY(!form->isVisible());
        QVERIFY(watched);
    }

    // Each menu of the bar and each item of a menu has a letter for Alt of its own among its
    // neighbours, and reads as it did without one.
    void everyMenuAndItemHasItsOwnMnemonic() {
        // The bar and the menus are handled alike as QWidget, which is where actions() comes from.
        const auto* bar = form->findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
        QVERIFY(bar != nullptr);
        const std::pair<QString, QStringList> expected[] = {
            {QStringLiteral("меню"), {"Выход", "Справка", "Документ"}},
            {QStringLiteral("Справка"), {"О программе", "Об авторе"}},
            {QStringLiteral("Документ"),
             {"Открыть PDF…", "Сохранить листы в PDF…", "Просмотр листов…",
              "Печать лицевых сторон…", "Печать оборотных сторон…", "Проверить принтер…",
              "Переплёт", "Закрыть документ"}},
            {QStringLiteral("Переплёт"), {"Слева", "Справа", "Сверху"}},
        };
        // The bar, then every menu it leads to, in the order found.
        std::vector<std::pair<QString, const QWidget*>> menus{{QStringLiteral("меню"), bar}};
        // The list grows while it is walked, since each submenu found is added at its end. An
        // index stays valid then, whereas an iterator or reference might not after a reallocation.
        for (std::size_t m = 0; m < menus.size(); ++m) {
            const auto [menuName, menu] = menus[m];  // a copy: the loop adds to menus
            QStringList shown;
            QSet<QString> letters;
            for (QAction* action : menu->actions()) {
                // A line the menu shows only to be read («Переплёт»'s reason) is no command.
                if (action->isSeparator() || !action->isVisible()) continue;
                const QString text = menutext::withoutMnemonic(action->text());
                shown.append(text);
                const QKeySequence letter = QKeySequence::mnemonic(action->text());
                QVERIFY2(!letter.isEmpty(), qPrintable(menuName + ": " + text));
                // Letters are collected per menu, so two different menus may use the same one.
                QVERIFY2(!letters.contains(letter.toString()),
                         qPrintable(menuName + ": " + text + " repeats " + letter.toString()));
                letters.insert(letter.toString());
                if (action->menu() != nullptr) menus.emplace_back(text, action->menu());
            }
            const auto want = std::find_if(std::begin(expected), std::end(expected),
                                           [&](const auto& e) { return e.first == menuName; });
            QVERIFY2(want != std::end(expected), qPrintable(menuName));
            // Checks the names and their order, with the mnemonic marks removed.
            QCOMPARE(shown, want->second);
        }
        // Each menu found was matched to an expected one above. Equal counts then show that no
        // expected menu is missing from the bar.
        QCOMPARE(menus.size(), std::size(expected));
    }

    // Screen readers name the page fields where the keyboard lands, the groups and the picture.
    void controlsHaveAccessibleNames() {
        const std::pair<QWidget*, QString> expected[] = {
            {c().SpinEdit1->lineEdit(), QStringLiteral("Номер первой страницы")},
            {c().SpinEdit2->lineEdit(), QStringLiteral("Номер последней страницы")},
            {c().Panel1, QStringLiteral("Номера страниц на лицевой стороне листа")},
            {c().Panel2, QStringLiteral("Номера страниц на оборотной стороне листа")},
            {form->findChild<QFrame*>(QStringLiteral("Panel3")),
             QStringLiteral("Количество страниц на одном печатном листе")},
            {c().Image1, QStringLiteral("Схема листа")},
        };
        for (const auto& [widget, name] : expected) {
            // Panel3 is looked up by name and may come back null, so this is checked before the
            // accessibility query.
            QVERIFY2(widget != nullptr, qPrintable(name));
            QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(widget);
            QVERIFY2(seen != nullptr, qPrintable(name));
            QCOMPARE(seen->text(QAccessible::Name), name);
        }
    }

    void pictureRectangles_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("drawn");
        // The picture is scaled to fit 132 by 105 and centred, with fractions dropped: 172 by 107
        // becomes 132 by 82, and (105 - 82) / 2 = 11.5 gives y = 11.
        QTest::newRow("1_2") << QSize(172, 107) << QRect(0, 11, 132, 82);
        QTest::newRow("1_4") << QSize(161, 141) << QRect(6, 0, 119, 105);
        QTest::newRow("1_8") << QSize(258, 154) << QRect(0, 13, 132, 78);
        QTest::newRow("2_2") << QSize(126, 132) << QRect(16, 0, 100, 105);
        QTest::newRow("2_4") << QSize(167, 98) << QRect(0, 14, 132, 77);
        QTest::newRow("2_8") << QSize(152, 154) << QRect(14, 0, 103, 105);
        // A picture smaller than the box is centred but not enlarged: (132 - 50) / 2 = 41 and (105
        // - 40) / 2 = 32.5, cut to 32.
        QTest::newRow("small") << QSize(50, 40) << QRect(41, 32, 50, 40);
    }
    void pictureRectangles() {
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        QCOMPARE(schemepicture::drawnRect(picture, QSize(132, 105)), drawn);
        const QString name = QTest::currentDataTag();
        // The "small" row has no picture to load, it only tests the arithmetic.
        if (name != QLatin1String("small")) {
            const QImage image = schemepicture::load(name);
            QCOMPARE(image.size(), picture);
            // The loaded picture still has its khaki background. It disappears only in what the
            // window shows, where schemePictureForEachSetting finds the window colour in the same
            // corner.
            QCOMPARE(image.pixelColor(0, image.height() - 1), QColor(224, 224, 128));
        }
    }
};

// Provides main with an application object and runs the tests. The moc file is included after it
// because a class with Q_OBJECT declared in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
