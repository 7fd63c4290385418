// SPDX-License-Identifier: GPL-3.0-or-later
// A long random session on the real main window: thousands of user actions made with real key
// and mouse events, and after each one the whole window checked against its state table and
// against the engine state it shows. Short sessions that once went wrong are replayed by name.
//
// Reproducible: the actions follow from one seed, LISTORAN_SEED in the environment or a fixed
// default, and a failure names the seed, the step and the actions that led there.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QMessageBox>
#include <QtTest>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "desktop/application_title.h"
#include "engine/core/layout.h"
#include "tests/support/main_window_controls.h"
#include "tests/support/modal_answers.h"
#include "tests/support/scratch_folder.h"
#include "ui/error_report.h"
#include "ui/help_text.h"
#include "ui/information_window.h"
#include "ui/main_window.h"
#include "ui/menu_text.h"
#include "ui/spin_edit.h"

using windowdriver::lineCount;
using windowdriver::lineIndex;
using windowdriver::lineRect;
using windowdriver::lineSelected;
using windowdriver::lineText;
using windowdriver::ModalAnswers;
using windowdriver::selectedLines;

namespace {

// The random session runs this many actions, each followed by every check. The replayed sessions
// have their own fixed length.
constexpr int kActions = 5000;
// Used when LISTORAN_SEED is absent or does not parse as an unsigned number.
constexpr quint32 kDefaultSeed = 20240611;

// The control's own enabled flag, whatever its parent panel's.
bool ownEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

// Takes any text std::string can be built from and reads it as UTF-8. A std::u16string picks the
// plain overload below, because a non-template function wins over an equally good template.
QString fromEngine(const auto& text) { return QString::fromStdString(std::string(text)); }
QString fromEngine(const std::u16string& text) { return QString::fromStdU16String(text); }

// The offscreen platform warns each time a modal window opens; hundreds of those would bury a
// failure's message.
QtMessageHandler previousHandler = nullptr;
// Drops a message by its text, whatever its type, and passes all others to the handler that was
// active before. initTestCase installs it and stores that handler.
void dropSizeHintWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("propagateSizeHints"))) return;
    previousHandler(type, context, text);
}

// What a build was made of: the fields' numbers and the buttons when it ran.
struct Job {
    // The range as the two fields held it, and the number per sheet: 2, 4 or 8. stateTableProblem
    // gives these same values to BuildLayout to work out what the lists should hold.
    std::int32_t n1 = 0;
    std::int32_t n2 = 0;
    std::int32_t dn = 2;
    bool twoSided = false;
};

}  // namespace

// Drives one window through actions and checks it after each. An action sends its events, records
// itself with note() and may leave a prediction in expectedModals or a complaint in actionProblem;
// problem() then uses these up and compares the widgets with the engine. Qt Test calls init and
// cleanup around each test function and each data row, so every session starts with a new window,
// while the seed and the generator belong to the whole run.
class RandomSessionTest : public QObject {
    Q_OBJECT

private:
    // controls and closer go with this window: openWindow makes all three in turn, and cleanup
    // drops the closer before the window.
    std::unique_ptr<TForm1> form;
    // Closes every modal window as soon as it shows (an error report, an information window)
    // and remembers what it was.
    std::unique_ptr<ModalAnswers> closer;
    // The current directory during the tests. runHelp writes and removes the help files by bare
    // name, so they land here.
    std::unique_ptr<listoran::test::TempDir> workDir;
    QString startDir;
    // Seeded once, in initTestCase. Each draw moves all later ones, so adding, removing or
    // reordering a draw gives a different session for the same seed. The standard does not fix how
    // uniform_int_distribution maps the numbers, so another standard library may also give a
    // different session.
    std::mt19937 rng;
    quint32 seed = kDefaultSeed;
    // The first action is step 1 in both kinds of session: randomSession counts from 1, and replay
    // adds one before each action to the 0 that foundSessions sets.
    int step = 0;
    std::deque<QString> recent;  // the last actions, for the failure message
    // Changes only when a press of Button2 really builds. A refused or disabled press leaves it,
    // since the lists are still to be compared with the build that filled them.
    Job job;                     // the last build's
    // Beginnings of the expected entries, in the order the windows open. modalProblem empties the
    // list at each check, so a prediction holds for one action only.
    QStringList expectedModals;  // what the action should have shown, checked after it
    QString actionProblem;       // what an action itself saw go wrong
    // Index 0 is no result, 1 one-sided and 2 two-sided. The summary shows with these whether the
    // session really reached all three states.
    int statesSeen[3] = {};      // after how many actions: no result, one-sided, two-sided
    int modalsSeen = 0;

    std::unique_ptr<windowdriver::MainWindowControls> controls;
    const windowdriver::MainWindowControls& c() const { return *controls; }
    listoran::MainWindowLogic& logic() { return form->logic(); }

    // The window must be active before the first action, because keyboard focus depends on it. The
    // job and the action list start empty, so a failure names only actions made on this window.
    void openWindow() {
        form = std::make_unique<TForm1>();
        controls = std::make_unique<windowdriver::MainWindowControls>(form.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        closer = std::make_unique<ModalAnswers>();
        job = {};
        recent.clear();
    }

    // Keeps the last 30 actions: the 31st pushes out the first.
    void note(const QString& action) {
        recent.push_back(action);
        if (recent.size() > 30) recent.pop_front();
    }

    // ---- What a user does, each with real mouse and key events.

    void click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        note(QStringLiteral("click %1").arg(w->objectName()));
    }

    // Puts the caret in the field with a mouse click, as a user does before typing.
    void focusField(SpinEdit* field) {
        // A field that already has the focus is not clicked again, so its caret and selection stay
        // where earlier actions left them and typing goes on from there.
        QLineEdit* edit = field->lineEdit();
        if (!edit->hasFocus()) QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        if (!edit->hasFocus()) {
            actionProblem = QStringLiteral("a click did not focus %1").arg(field->objectName());
        }
    }

    void retype(SpinEdit* field, const QString& digits) {
        focusField(field);
        // With all the old text selected, the first digit replaces it. Without this step the
        // digits would be inserted at the caret.
        QTest::keyClick(field->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field->lineEdit(), digits);
        note(QStringLiteral("select all in %1 and type %2").arg(field->objectName(), digits));
    }

    void clickLine(QListView* list, int row) {
        // An empty list comes here with row 0, as 0 >= 0. The click then goes to the viewport's
        // centre, the default position, and no line rectangle is asked for.
        if (row >= lineCount(list)) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton);
            note(QStringLiteral("click %1 below its lines").arg(list->objectName()));
            return;
        }
        // Scrolling comes before the rectangle is read: the rectangle depends on the scroll
        // position, and a line outside the viewport could not be hit.
        list->scrollTo(lineIndex(list, row));
        const QRect r = lineRect(list, row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        note(QStringLiteral("click line %1 of %2").arg(row).arg(list->objectName()));
    }

    // Tells the outcome from Button2Enabled before and after the click. On then off is a build, on
    // and still on is a refusal with a message, and off from the start is a click that should do
    // nothing.
    void pressBuild() {
        const auto& l = logic();
        const bool wasEnabled = l.Button2Enabled;
        // The click takes the focus from a field first, which may clamp it: the job is what the
        // fields hold after the click, as a build changes no field.
        QTest::mouseClick(c().Button2, Qt::LeftButton, {}, c().Button2->rect().center());
        // For example, fields 1 and 6 with RadioButton4 checked give the job 1..6 with 4 per
        // sheet. With neither RadioButton4 nor RadioButton5 checked the number is 2.
        const Job now{l.SpinEdit1.Value(), l.SpinEdit2.Value(),
                      l.RadioButton5.Checked()   ? 8
                      : l.RadioButton4.Checked() ? 4
                                                 : 2,
                      l.Print2};
        if (wasEnabled && !l.Button2Enabled) job = now;
        // A refusal must show its message box, so the text's beginning is noted for modalProblem.
        // A refusal without a message then fails, and so does a message without a refusal.
        if (wasEnabled && l.Button2Enabled) {
            expectedModals << QStringLiteral("QMessageBox При двусторонней печати");
        }
        const char* outcome = !wasEnabled ? ", disabled" : l.Button2Enabled ? ", refused" : "";
        note(QStringLiteral("click Button2 (%1..%2, %3 per sheet, %4)%5")
                 .arg(now.n1)
                 .arg(now.n2)
                 .arg(now.dn)
                 .arg(now.twoSided ? "two-sided" : "one-sided", outcome));
    }

    // A copy button: the clipboard then holds the copy text of the selected lines, or what it
    // held before when the button is disabled or nothing is selected.
    void pressCopy(bool front) {
        QPushButton* b = front ? c().Button5 : c().Button6;
        const auto side = front ? listoran::Side::Front : listoran::Side::Back;
        // The step number makes this text different at each step, so text left by an earlier copy
        // cannot pass for the result of this one.
        const QString before = QStringLiteral("clipboard before step %1").arg(step);
        QGuiApplication::clipboard()->setText(before);
        const bool enabled = b->isEnabled();
        // The wanted text and the enabled flag are taken before the click, so they describe the
        // state the click acts on.
        const QString text = fromEngine(listoran::ComposeCopyText(logic().results, side));
        click(b);
        const QString now = QGuiApplication::clipboard()->text();
        // At step 12, a disabled button or an empty selection must leave "clipboard before step
        // 12" in place.
        const QString want = enabled && !text.isEmpty() ? text : before;
        if (now != want) {
            actionProblem = QStringLiteral("%1 left \"%2\" on the clipboard, expected \"%3\"")
                                .arg(b->objectName(), now, want);
        }
    }

    // A help command with its file present or absent: an information window or an error
    // report, and the main window as it was.
    void runHelp(bool author, bool present) {
        const QString name = author ? QStringLiteral("Help2.txt") : QStringLiteral("Help1.txt");
        // A file from an earlier help command may still be here. Without the removal the "absent"
        // case would find it.
        QFile::remove(name);
        if (present) {
            // The block ends before the help command runs, so the file is closed and its text is
            // on disk when the command looks for it.
            QFile file(name);
            if (!file.open(QIODevice::WriteOnly) || file.write("Справка\nвторая строка\n") < 0) {
                actionProblem = QStringLiteral("cannot write %1").arg(name);
            }
        }
        // The two snapshots enclose only the command itself. They hold texts, checks and
        // selections but no enabled flags; stateTableProblem checks those afterwards.
        const QString before = snapshot();
        author ? form->N3Click() : form->N2Click();
        note(QStringLiteral("%1 with %2 %3")
                 .arg(author ? "N3Click" : "N2Click", name, present ? "present" : "absent"));
        // An information window is expected under its menu item's text without the mnemonic mark,
        // a missing file as an error box. Both are compared as beginnings, so the error may go on
        // with more detail.
        expectedModals << (present
                               ? QStringLiteral("TForm2 ") +
                                     menutext::withoutMnemonic((author ? c().N3 : c().N2)->text())
                               : QStringLiteral("QMessageBox Cannot open file"));
        const QString after = snapshot();
        if (after != before) {
            actionProblem = QStringLiteral(
                                "the help command changed the window:\n"
                                "  before %1\n  after  %2")
                                .arg(before, after);
        }
    }

    // ---- The random actions.

    int random(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // random(100) gives 0 to 99, so chance(60) is true for 0 to 59, that is 60 times in 100.
    bool chance(int percent) { return random(100) < percent; }
    SpinEdit* randomField() { return chance(50) ? c().SpinEdit1 : c().SpinEdit2; }

    void typeKeys() {
        struct Key {
            Qt::Key key;
            char text;  // 0: a key without text
            Qt::KeyboardModifiers modifiers;
            const char* name;
        };
        // The ten digits must stay first, because the digit draw below takes keys[random(10)].
        // Backspace stands twice to be drawn twice as often as any other single key in the draw
        // from the whole table.
        static const Key keys[] = {
            {Qt::Key_0, '0', {}, "0"},
            {Qt::Key_1, '1', {}, "1"},
            {Qt::Key_2, '2', {}, "2"},
            {Qt::Key_3, '3', {}, "3"},
            {Qt::Key_4, '4', {}, "4"},
            {Qt::Key_5, '5', {}, "5"},
            {Qt::Key_6, '6', {}, "6"},
            {Qt::Key_7, '7', {}, "7"},
            {Qt::Key_8, '8', {}, "8"},
            {Qt::Key_9, '9', {}, "9"},
            {Qt::Key_Minus, '-', {}, "-"},
            {Qt::Key_Plus, '+', {}, "+"},
            {Qt::Key_Period, '.', {}, "."},
            {Qt::Key_Comma, ',', {}, ","},
            {Qt::Key_A, 'a', {}, "a"},
            {Qt::Key_X, 'x', {}, "x"},
            {Qt::Key_Space, ' ', {}, "Space"},
            {Qt::Key_Backspace, 0, {}, "Backspace"},
            {Qt::Key_Backspace, 0, {}, "Backspace"},
            {Qt::Key_Delete, 0, {}, "Delete"},
            {Qt::Key_Return, 0, {}, "Enter"},
            {Qt::Key_Home, 0, {}, "Home"},
            {Qt::Key_End, 0, {}, "End"},
            {Qt::Key_Left, 0, {}, "Left"},
            {Qt::Key_A, 0, Qt::ControlModifier, "Ctrl+A"},
            {Qt::Key_V, 0, Qt::ControlModifier, "Ctrl+V"},
            {Qt::Key_X, 0, Qt::ControlModifier, "Ctrl+X"},
            {Qt::Key_Z, 0, Qt::ControlModifier, "Ctrl+Z"},
        };
        SpinEdit* field = randomField();
        focusField(field);
        QStringList typed;
        // One to four keys go into the same field. A key is a digit about 74 times in 100: 60 from
        // the digit draw, and 10/28 of the other 40 from the whole table.
        for (int n = 1 + random(4); n > 0; --n) {
            // Digits most of the time, so that the numbers stay in the fields' range.
            const Key& k = chance(60) ? keys[random(10)] : keys[random(std::size(keys))];
            // A key with text is sent as its character. The others have none and are sent by key
            // code, with Control where the table says so.
            if (k.text) {
                QTest::keyClick(field->lineEdit(), k.text, k.modifiers);
            } else {
                QTest::keyClick(field->lineEdit(), k.key, k.modifiers);
            }
            typed << QString::fromLatin1(k.name);
        }
        note(QStringLiteral("type %1 into %2").arg(typed.join(u' '), field->objectName()));
    }

    void retypeField() {
        QString digits;
        // Digits are drawn one by one, so leading zeros such as "007" and numbers up to 9999
        // occur. One time in five the next line puts a plain number from 1 to 40 in their place.
        for (int n = 1 + random(4); n > 0; --n) digits += QChar(u'0' + random(10));
        if (chance(20)) digits = QString::number(1 + random(40));
        retype(randomField(), digits);
    }

    void arrowKey() {
        SpinEdit* field = randomField();
        focusField(field);
        const bool up = chance(50);
        QTest::keyClick(field->lineEdit(), up ? Qt::Key_Up : Qt::Key_Down);
        note(QStringLiteral("%1 key in %2").arg(up ? "Up" : "Down", field->objectName()));
    }

    // Unlike arrowKey, this does not focus the field first, so the arrow is also clicked while the
    // focus is elsewhere.
    void arrowButton() {
        SpinEdit* field = randomField();
        const bool up = chance(50);
        QToolButton* arrow = up ? field->upButton() : field->downButton();
        QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->rect().center());
        note(QStringLiteral("click the %1 arrow of %2")
                 .arg(up ? "up" : "down", field->objectName()));
    }

    void tab() {
        QWidget* focused = QApplication::focusWidget();
        // Nothing may have the focus; the key then goes to the window itself.
        QTest::keyClick(focused ? focused : form.get(), Qt::Key_Tab);
        note(QStringLiteral("Tab from %1").arg(focused ? focused->objectName() : "nowhere"));
    }

    void radioButton() {
        // The button drawn may already be checked; clicking it again is a case worth covering, as
        // the first session in foundSessions_data shows.
        QRadioButton* buttons[] = {c().RadioButton1, c().RadioButton2, c().RadioButton3,
                                   c().RadioButton4, c().RadioButton5};
        click(buttons[random(5)]);
    }

    void buildButton() { pressBuild(); }

    void lineClick() {
        QListView* list = chance(50) ? c().ListBox1 : c().ListBox2;
        // random(0) would ask for a number between 0 and -1, which the distribution does not
        // allow. An empty list therefore passes row 0, which clickLine treats as past the end.
        clickLine(list, lineCount(list) == 0 ? 0 : random(lineCount(list)));
    }

    void selectAll() { click(chance(50) ? c().Button3 : c().Button4); }

    void copy() { pressCopy(chance(50)); }

    // Picks a target whether it is enabled or not, so clicks on controls that are off are tried
    // too.
    void mirror() {
        QWidget* targets[] = {c().Panel4, c().Label14, c().Panel5, c().Label15};
        click(targets[random(4)]);
    }

    void helpCommand() {
        // Drawn in its own statement: with both draws written as arguments of one call, their
        // order would be up to the compiler and the seed would not fix the session.
        const bool author = chance(50);
        runHelp(author, chance(60));
    }

    // ---- The checks after every action. Each returns what is wrong, or nothing.

    // The fields, radio buttons, counts, lists and selections as the widgets show them.
    QString snapshot() const {
        QStringList parts;
        parts << c().SpinEdit1->text() << c().SpinEdit2->text() << c().Label4->text()
              << c().Label12->text();
        for (QRadioButton* b : {c().RadioButton1, c().RadioButton2, c().RadioButton3,
                                c().RadioButton4, c().RadioButton5}) {
            parts << (b->isChecked() ? "x" : "o");
        }
        for (QListView* list : {c().ListBox1, c().ListBox2}) {
            QString lines;
            for (int i = 0; i < lineCount(list); ++i) {
                // Each line ends with a bar, and a selected one has a star before it: lines A and
                // B with B selected give "A|B*|". A changed selection thus shows even when the
                // texts are the same.
                lines += lineText(list, i) + (lineSelected(list, i) ? "*" : "") + u'|';
            }
            parts << lines;
        }
        return parts.join(u' ');
    }

    // Compares the windows the closer saw with those the action predicted, then makes sure none is
    // still open.
    QString modalProblem() {
        QStringList closed;  // "TForm2 <title>", "QMessageBox <text>"
        for (const ModalAnswers::Seen& seen : closer->takeSeen())
            closed << seen.kind + u' ' + seen.text;
        modalsSeen += static_cast<int>(closed.size());
        const QStringList expected = std::exchange(expectedModals, {});
        // The numbers must agree first, so an unexpected extra window fails and the loop below
        // never reads past either list. Each entry then needs only to begin with the expected
        // text.
        bool same = closed.size() == expected.size();
        for (qsizetype i = 0; same && i < closed.size(); ++i)
            same = closed[i].startsWith(expected[i]);
        if (!same) {
            return QStringLiteral("shown and closed: [%1]; expected: [%2]")
                .arg(closed.join(QStringLiteral("; ")), expected.join(QStringLiteral("...; ")));
        }
        if (QApplication::activeModalWidget()) return QStringLiteral("a modal window is left open");
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if ((qobject_cast<TForm2*>(w) || qobject_cast<QMessageBox*>(w)) && w->isVisible()) {
                return QStringLiteral("%1 is left open").arg(w->metaObject()->className());
            }
        }
        // An information window must be gone from the main window's children, not just hidden;
        // otherwise each help command would leave one more behind.
        if (!form->findChildren<TForm2*>().isEmpty()) return QStringLiteral("a TForm2 is left");
        return {};
    }

    // Gathers every control that differs from the engine instead of stopping at the first, so one
    // message shows how far the two have drifted apart.
    QString shownStateProblem() {
        const auto& l = logic();
        QStringList wrong;
        if (c().SpinEdit1->text() != fromEngine(l.SpinEdit1.text())) wrong << "SpinEdit1";
        if (c().SpinEdit2->text() != fromEngine(l.SpinEdit2.text())) wrong << "SpinEdit2";
        if (c().Label4->text() != fromEngine(l.Label4)) wrong << "Label4";
        if (c().Label12->text() != fromEngine(l.Label12)) wrong << "Label12";
        const std::pair<QRadioButton*, const listoran::RadioButton*> radios[] = {
            {c().RadioButton1, &l.RadioButton1},
            {c().RadioButton2, &l.RadioButton2},
            {c().RadioButton3, &l.RadioButton3},
            {c().RadioButton4, &l.RadioButton4},
            {c().RadioButton5, &l.RadioButton5}};
        for (auto [widget, button] : radios) {
            if (widget->isChecked() != button->Checked()) wrong << widget->objectName();
        }
        // Label10 must be visible exactly when RadioButton2 is checked, so hidden and checked
        // being equal is the wrong case.
        if (c().Label10->isHidden() == c().RadioButton2->isChecked()) wrong << "Label10";
        if (ownEnabled(c().Button2) != l.Button2Enabled) wrong << "Button2";
        for (auto [widget, list] : {std::pair{c().ListBox1, &l.results.front.list},
                                    std::pair{c().ListBox2, &l.results.back.list}}) {
            // The counts are compared first, so the loop reads only lines that both lists have.
            // Texts and selection marks must then agree line by line.
            bool same = lineCount(widget) == list->count();
            for (int i = 0; same && i < list->count(); ++i) {
                same = lineText(widget, i) == fromEngine(list->text(i)) &&
                       lineSelected(widget, i) == list->selected(i);
            }
            if (!same) wrong << widget->objectName();
        }
        if (wrong.isEmpty()) return {};
        return QStringLiteral("the window does not show the engine's %1")
            .arg(wrong.join(QStringLiteral(", ")));
    }

    // The state table: which controls are enabled with no result, a one-sided result and a
    // two-sided result; and a result shows the layout of the job that was built.
    QString stateTableProblem() {
        const QListView* front = c().ListBox1;
        const QListView* back = c().ListBox2;
        // A result exists exactly while Button2 is off. This reads the widget, which
        // shownStateProblem has already matched with the engine's flag.
        const bool built = !ownEnabled(c().Button2);
        const bool twoSided = logic().Print2;
        const bool frontSelected = !selectedLines(front).isEmpty();
        const bool backSelected = !selectedLines(back).isEmpty();
        // The front mirror needs as many front lines as back lines. With 3 front and 2 back lines,
        // Panel4 and Label14 must be off even when a front line is selected.
        const bool sameCounts = lineCount(front) == lineCount(back);
        const bool backOn = built && twoSided;
        const std::pair<const QWidget*, bool> table[] = {
            {c().Panel1, built},
            {c().Label7, built},
            {c().Button3, built},
            {c().Button5, built && frontSelected},
            {c().Panel4, backOn && frontSelected && sameCounts},
            {c().Label14, backOn && frontSelected && sameCounts},
            {c().Panel2, backOn},
            {c().Label8, backOn},
            {c().Label9, backOn},
            {c().Button4, backOn},
            {c().Button6, backOn && backSelected},
            {c().Panel5, backOn && backSelected},
            {c().Label15, backOn && backSelected},
        };
        QStringList wrong;
        for (auto [w, enabled] : table) {
            if (ownEnabled(w) != enabled) {
                // Names the state the control was found in: one that should be enabled is reported
                // as "off".
                wrong << QStringLiteral("%1 %2").arg(w->objectName(), enabled ? "off" : "on");
            }
        }
        if (!wrong.isEmpty()) {
            return QStringLiteral(
                       "state table (%1; front %2 of %3 lines selected, back %4 of %5): %6")
                .arg(!built     ? "no result"
                     : twoSided ? "two-sided result"
                                : "one-sided result")
                .arg(selectedLines(front).size())
                .arg(lineCount(front))
                .arg(selectedLines(back).size())
                .arg(lineCount(back))
                .arg(wrong.join(QStringLiteral(", ")));
        }

        // Without a result both stay empty, so the comparison below also demands that the two
        // lists show no lines.
        listoran::LayoutList wantFront;
        listoran::LayoutList wantBack;
        if (built) {
            // Choosing the other printing mode must discard the result. One that outlives the
            // change would be compared with a layout of the wrong kind.
            if (job.twoSided != twoSided) return QStringLiteral("the mode changed under a result");
            listoran::BuildLayout(job.n1, job.n2, job.dn, job.twoSided, wantFront, wantBack);
        }
        for (auto [widget, want] : {std::pair{front, &wantFront}, std::pair{back, &wantBack}}) {
            bool same = lineCount(widget) == want->count();
            for (int i = 0; same && i < want->count(); ++i) {
                same = lineText(widget, i) == fromEngine(want->text(i));
            }
            if (!same) {
                return built ? QStringLiteral("%1 does not hold the layout of %2..%3, %4 per sheet")
                                   .arg(widget->objectName())
                                   .arg(job.n1)
                                   .arg(job.n2)
                                   .arg(job.dn)
                             : QStringLiteral("%1 holds lines without a result")
                                   .arg(widget->objectName());
            }
        }
        return {};
    }

    QString problem() {
        // A closed modal window hands the activation back to the main window, as the window
        // manager does.
        QCoreApplication::processEvents();
        if (!form->isActiveWindow()) QApplication::setActiveWindow(form.get());

        // The first complaint wins. Windows come first, since an unexpected error box usually
        // explains what follows; the state table comes last because it relies on the widgets
        // agreeing with the engine.
        QString p = modalProblem();
        if (p.isEmpty()) p = std::exchange(actionProblem, {});
        if (p.isEmpty()) p = shownStateProblem();
        if (p.isEmpty()) p = stateTableProblem();
        return p;
    }

    // The problem and the action list go into one arg call, which fills both places at once. A
    // percent sign and digit inside the problem text is then not taken for a place to fill.
    QString failure(const QString& problem) const {
        return QStringLiteral("LISTORAN_SEED=%1, step %2: %3\nthe last actions:\n  %4")
            .arg(seed)
            .arg(step)
            .arg(problem, QStringList(recent.begin(), recent.end()).join(QStringLiteral("\n  ")));
    }

    // Runs a written session: "click NAME", "type FIELD DIGITS", "line LIST ROW".
    void replay(const QStringList& session) {
        // Names are the widgets' object names, and the words are split at single spaces. The first
        // problem ends the session, with the step and the actions so far in the message.
        for (const QString& action : session) {
            ++step;
            const QStringList words = action.split(u' ');
            const QString& verb = words[0];
            if (verb == QLatin1String("click")) {
                QWidget* w = form->findChild<QWidget*>(words[1]);
                QVERIFY2(w, qPrintable(action));
                // The build and copy buttons go through their own methods, because a plain click
                // would record no job, predict no message and check no clipboard.
                if (w == c().Button2) {
                    pressBuild();
                } else if (w == c().Button5 || w == c().Button6) {
                    pressCopy(w == c().Button5);
                } else {
                    click(w);
                }
            } else if (verb == QLatin1String("type")) {
                retype(form->findChild<SpinEdit*>(words[1]), words[2]);
            } else if (verb == QLatin1String("line")) {
                clickLine(form->findChild<QListView*>(words[1]), words[2].toInt());
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown action: ") + action));
            }
            const QString p = problem();
            QVERIFY2(p.isEmpty(), qPrintable(failure(p)));
        }
    }

private slots:
    void initTestCase() {
        errorreport::setApplicationTitle(listoran::applicationTitle());
        previousHandler = qInstallMessageHandler(dropSizeHintWarnings);
        bool ok = false;
        // ok is false for an unset, empty or non-numeric variable, and the default seed then
        // stays. 0 is accepted as a seed.
        const quint32 fromEnvironment = qEnvironmentVariable("LISTORAN_SEED").toUInt(&ok);
        if (ok) seed = fromEnvironment;
        rng.seed(seed);
        qInfo("LISTORAN_SEED=%u", seed);

        startDir = QDir::currentPath();
        workDir = std::make_unique<listoran::test::TempDir>();
        QVERIFY(QDir::setCurrent(windowdriver::folderPath(*workDir)));
        // An installed copy of the help texts must not answer for the working directory.
        helpwindow::setHelpFolders({});
    }

    void init() { openWindow(); }

    // Runs after each session, also a failed one. The closer goes first, so it is never left
    // without the window it was made for.
    void cleanup() {
        closer.reset();
        form.reset();
    }

    void cleanupTestCase() {
        // The process leaves the folder before workDir is released, since some systems refuse to
        // remove a current directory.
        QVERIFY(QDir::setCurrent(startDir));
        workDir.reset();
    }

    void randomSession() {
        const std::pair<int, void (RandomSessionTest::*)()> actions[] = {
            {18, &RandomSessionTest::typeKeys},    {8, &RandomSessionTest::retypeField},
            {6, &RandomSessionTest::arrowKey},     {6, &RandomSessionTest::arrowButton},
            {6, &RandomSessionTest::tab},          {10, &RandomSessionTest::radioButton},
            {14, &RandomSessionTest::buildButton}, {14, &RandomSessionTest::lineClick},
            {6, &RandomSessionTest::selectAll},    {6, &RandomSessionTest::copy},
            {8, &RandomSessionTest::mirror},       {2, &RandomSessionTest::helpCommand},
        };
        // The weights add up to 104, so helpCommand, with 2, comes up about 96 times in 5000
        // actions. Summing them here lets a weight change without any other edit.
        int totalWeight = 0;
        for (const auto& a : actions) totalWeight += a.first;

        QElapsedTimer clock;
        clock.start();
        for (step = 1; step <= kActions; ++step) {
            int pick = random(totalWeight);
            // Walks the table, taking each weight off the pick until it fits. A pick of 30 becomes
            // 12 after typeKeys and 4 after retypeField, and 4 < 6 chooses arrowKey. The order of
            // the rows therefore also decides what a seed does.
            for (const auto& [weight, action] : actions) {
                if (pick < weight) {
                    (this->*action)();
                    break;
                }
                pick -= weight;
            }
            const QString p = problem();
            if (!p.isEmpty()) QFAIL(qPrintable(failure(p)));
            // Counted only after the checks pass, from the engine's own flags: Button2 enabled
            // means no result, otherwise Print2 tells one-sided from two-sided.
            ++statesSeen[logic().Button2Enabled ? 0 : logic().Print2 ? 2 : 1];
        }
        qInfo(
            "%d actions in %lld ms; after them no result %d times, a one-sided result %d, "
            "a two-sided result %d; %d modal windows closed",
            kActions, static_cast<long long>(clock.elapsed()), statesSeen[0], statesSeen[1],
            statesSeen[2], modalsSeen);
    }

    // Short sessions that went wrong in a random session once.
    void foundSessions_data() {
        // Each row is one session in the words replay understands, run on its own new window. A
        // failure message's action list must be rewritten in that form to be added here.
        QTest::addColumn<QStringList>("session");
        // With one-sided printing chosen, its button is clicked again.
        QTest::newRow("the checked mode button clicked again")
            << QStringList{"click RadioButton1", "click RadioButton2", "click RadioButton2"};
        // The mirror panels and their labels are off; a click on them does nothing.
        QTest::newRow("an off mirror label in a one-sided result")
            << QStringList{"type SpinEdit2 5", "click Button2", "click Button3", "click Label14"};
        QTest::newRow("an off front mirror with a front line more")
            << QStringList{"click RadioButton4", "click RadioButton2", "type SpinEdit2 6",
                           "click Button2",      "click Button3",      "click Panel4"};
        QTest::newRow("an off back mirror with a front line selected")
            << QStringList{"click RadioButton2", "type SpinEdit2 8", "click Button2",
                           "line ListBox1 0",    "click Panel5",     "click Label15"};
    }

    void foundSessions() {
        QFETCH(QStringList, session);
        step = 0;
        replay(session);
    }
};

QTEST_MAIN(RandomSessionTest)
#include "random_session_test.moc"
