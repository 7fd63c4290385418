// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the backs by hand, against a paper model of a printer. The model takes the jobs that
// reached the private print server (tests/support/print_server.sh) and does with them what a
// printer and a user following the window's words would: the stack of fronts goes back into the
// printer the side up that the window says, the printer feeds it back in the same or the
// reverse order, prints each back upright or turned by 180°, and prints on the face that is up
// or down, so that a stack put back the wrong side up gets its backs printed over its fronts.
//
// For each printer, the window's printer test is answered as its user would answer it, from
// the test sheets themselves (which letter stands behind the "1", and whether its instruction
// line stands at the edge the "1"'s does); then a booklet's fronts and backs are printed
// through the window, the model's sheets folded, and the booklet must read 1..16, every page
// upright. The booklet's print dialog is a new one, which reads what the test kept.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QtTest>
#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "document/tested_printers.h"
#include "sheets/cups_printing.h"
#include "tests/support/document_window.h"
#include "tests/support/main_window_controls.h"
#include "tests/support/modal_answers.h"
#include "tests/support/numbered_pdf.h"
#include "tests/support/print_queue.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sheet_pages.h"
#include "tests/support/window_driver.h"
#include "ui/main_window.h"

using windowdriver::click;
using windowdriver::ModalAnswers;
using windowdriver::retype;
namespace printqueue = listoran::test;

namespace {

// How a model printer and its paper path take back a stack of printed fronts.
struct ModelPrinter {
    const char* name;
    bool keepsOrder;       // the first back printed lands on the first front printed
    bool turns;            // a back lands turned by 180° against the front it meets
    bool printsUpperFace;  // it prints the face of the input stack that lies on top
};

// A face of a printed sheet as the model holds it: what each half shows, from the left as the
// face is looked at with its sheet's first page upright, and whether that is upside down.
struct Cell {
    QString text;  // "" for a blank half
    bool upsideDown = false;
};
using Face = std::array<Cell, 2>;

Face turned(const Face& face) {
    return {Cell{face[1].text, !face[1].upsideDown}, Cell{face[0].text, !face[0].upsideDown}};
}

// The pages of a job as faces of two halves.
std::vector<Face> facesOf(const std::filesystem::path& pdf) {
    std::vector<Face> faces;
    for (const listoran::test::TextPage& page : listoran::test::readTextPages(pdf)) {
        Face face;
        for (const listoran::test::PlacedWord& word : page.words) {
            const int half = (word.xMin + word.xMax) / 2 < page.width / 2 ? 0 : 1;
            face[std::size_t(half)] = {QString::fromStdString(word.text), word.rotation == 2};
        }
        faces.push_back(face);
    }
    return faces;
}

// A page of the printer test: its large character, and whether its line of instruction (the
// arrow's edge) stands at the top of the page.
struct TestPage {
    QString character;
    bool lineAtTop = false;
};

std::vector<TestPage> testPagesOf(const std::filesystem::path& pdf) {
    std::vector<TestPage> pages;
    for (const listoran::test::TextPage& page : listoran::test::readTextPages(pdf)) {
        TestPage seen;
        double tallest = 0;
        double lineY = 0;
        int lineWords = 0;
        for (const listoran::test::PlacedWord& word : page.words) {
            if (word.yMax - word.yMin > tallest) {
                tallest = word.yMax - word.yMin;
                seen.character = QString::fromStdString(word.text);
            }
        }
        for (const listoran::test::PlacedWord& word : page.words) {
            if (QString::fromStdString(word.text) == seen.character &&
                word.yMax - word.yMin == tallest) {
                continue;
            }
            lineY += (word.yMin + word.yMax) / 2;
            ++lineWords;
        }
        seen.lineAtTop = lineWords > 0 && lineY / lineWords < page.height / 2;
        pages.push_back(seen);
    }
    return pages;
}

// Presses the dialog's button of that object name; a dialog without one is rejected, so that the
// test fails instead of waiting for it.
bool press(QWidget* dialog, const QString& button) {
    if (auto* found = dialog->findChild<QAbstractButton*>(button)) {
        click(found);
        return true;
    }
    qobject_cast<QDialog*>(dialog)->reject();
    return false;
}

// The ids of the jobs the server remembers.
std::set<int> jobIds() {
    std::set<int> ids;
    for (const auto& [id, state] : printqueue::allJobStates()) ids.insert(id);
    return ids;
}

// The documents of the jobs sent since `before`, in the order they were sent.
std::vector<std::filesystem::path> jobsSince(const std::set<int>& before) {
    std::vector<std::filesystem::path> documents;
    for (int id : jobIds()) {
        if (before.count(id)) continue;
        const std::optional<std::filesystem::path> pdf = printqueue::waitForArrival(id);
        if (!pdf) throw std::runtime_error("a job did not come out of the queue");
        documents.push_back(*pdf);
    }
    return documents;
}

// The side up that the stack move dialog tells the user to put the stack back with: true for
// printed side up.
std::optional<bool> toldSideUp(QWidget* dialog) {
    const auto* words = dialog->findChild<QLabel*>(QStringLiteral("StackMoveWords"));
    if (words == nullptr) return std::nullopt;
    const QString text = words->text();
    const bool up = text.contains(QStringLiteral("стороной вверх"));
    const bool down = text.contains(QStringLiteral("стороной вниз"));
    if (up == down) return std::nullopt;
    return up;
}

// What the model's user finds on the back of the sheet that shows "1", as the test question's
// button for it: "AnswerASame" ... or "AnswerOverFront".
QString answerOf(const ModelPrinter& printer, bool putBackSideUp,
                 const std::vector<TestPage>& fronts, const std::vector<TestPage>& backs) {
    // The printer prints on the printed face: over the "1".
    if (printer.printsUpperFace == putBackSideUp) return QStringLiteral("AnswerOverFront");
    const auto one = std::find_if(fronts.begin(), fronts.end(),
                                  [](const TestPage& page) { return page.character == u"1"; });
    if (one == fronts.end() || backs.size() != fronts.size()) return {};
    const std::size_t sheet = std::size_t(one - fronts.begin());
    const TestPage& back = backs[printer.keepsOrder ? sheet : backs.size() - 1 - sheet];
    // Turned over its side edge, a sheet's back has its top where its front has.
    const bool backLineAtTop = back.lineAtTop != printer.turns;
    QString letter;
    if (back.character == QStringLiteral("А")) letter = QStringLiteral("A");
    if (back.character == QStringLiteral("Б")) letter = QStringLiteral("B");
    if (letter.isEmpty()) return {};
    return QStringLiteral("Answer") + letter +
           (backLineAtTop == one->lineAtTop ? QStringLiteral("Same") : QStringLiteral("Opposite"));
}

// The booklet that the model's sheets fold into, its pages in reading order: the sheets in the
// order printed, the first outermost, folded down the middle. Sheet k's front shows its last
// page left of its first; its back, turned over the side edge, shows the next ones.
QStringList foldedBooklet(const ModelPrinter& printer, bool putBackSideUp,
                          const std::vector<Face>& fronts, const std::vector<Face>& backsJob) {
    const std::size_t sheets = fronts.size();
    std::vector<Face> frontFaces = fronts;
    std::vector<Face> backFaces(sheets);
    for (std::size_t k = 0; k < sheets && k < backsJob.size(); ++k) {
        const std::size_t sheet = printer.keepsOrder ? k : sheets - 1 - k;
        const Face back = printer.turns ? turned(backsJob[k]) : backsJob[k];
        if (printer.printsUpperFace == putBackSideUp) {
            // Over the front: neither reads.
            frontFaces[sheet] = {Cell{QStringLiteral("?"), false},
                                 Cell{QStringLiteral("?"), false}};
        } else {
            backFaces[sheet] = back;
        }
    }
    const auto shown = [](const Cell& cell) {
        return cell.upsideDown ? cell.text + QStringLiteral("(вверх ногами)") : cell.text;
    };
    QStringList pages;
    for (std::size_t k = 0; k < sheets; ++k) {
        pages << shown(frontFaces[k][1]) << shown(backFaces[k][0]);
    }
    for (std::size_t k = sheets; k-- > 0;) {
        pages << shown(backFaces[k][1]) << shown(frontFaces[k][0]);
    }
    return pages;
}

}  // namespace

class BacksByHandTest : public QObject {
    Q_OBJECT

private:
    listoran::test::TempDir folder;
    listoran::test::TempDir settingsFolder;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<windowdriver::MainWindowControls> controls;
    const windowdriver::MainWindowControls& c() const { return *controls; }

    static void forgetEveryPrinter() {
        for (const listoran::sheets::Printer& printer : listoran::sheets::listPrinters()) {
            listoran::document::forgetTestedPrinter(printer);
        }
    }

    // A 16-page document as a booklet, two-sided, four pages per sheet, its lists built.
    void buildBooklet() { QVERIFY(windowdriver::buildBooklet(*form, c(), folder)); }

    // In the print dialog: the printer chosen once its papers are known, then «Печать».
    static void printOn(QWidget* dialog, const QString& printer) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printerBox"));
        QTRY_VERIFY(printers->count() > 0);
        printers->setCurrentIndex(printers->findText(printer));
        QTRY_VERIFY(!dialog->property("busy").toBool());
        qobject_cast<QDialog*>(dialog)->accept();
    }

    // The answers a model user gives the printer test's windows once it has started: the move
    // (its side noted, «Напечатать обороты»), the question (answered from the test jobs), and,
    // for a letter over the "1", the message and the same again. `sideUp` ends with the side
    // the last move said.
    void answerTheTest(ModalAnswers& answers, const ModelPrinter& printer,
                       std::optional<bool>& sideUp, QStringList& given, int rounds) {
        const std::set<int> before = jobIds();
        for (int round = 0; round < rounds; ++round) {
            answers
                .then([&sideUp](QWidget* move) {
                    QCOMPARE(move->objectName(), QStringLiteral("StackMoveDialog"));
                    sideUp = toldSideUp(move);
                    QVERIFY(press(move, QStringLiteral("ContinueButton")));
                    QVERIFY2(sideUp.has_value(), "the move does not say which side goes up");
                })
                .then([&, before, round](QWidget* question) {
                    // The jobs of this round: the last two sent.
                    const std::vector<std::filesystem::path> jobs = jobsSince(before);
                    QString answer;
                    if (jobs.size() == std::size_t(2 * (round + 1))) {
                        answer =
                            answerOf(printer, sideUp.value_or(true),
                                     testPagesOf(jobs[jobs.size() - 2]), testPagesOf(jobs.back()));
                    }
                    given << answer;
                    QVERIFY2(press(question, answer), qPrintable(answer));
                    QCOMPARE(jobs.size(), std::size_t(2 * (round + 1)));
                })
                .thenOk();
        }
    }

private slots:
    void initTestCase() {
        if (!printqueue::serverQueues() || printqueue::serverQueues()->empty()) {
            QSKIP(
                "needs the private print server with its printers: run through "
                "tests/support/with_print_server.sh");
        }
        // The program's settings go to a folder of the test's own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder.path().c_str()));
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("listoran"), QStringLiteral("listoran"));
        QVERIFY2(settings.fileName().startsWith(QString::fromStdString(settingsFolder.path())),
                 qPrintable(settings.fileName()));
    }

    void init() { QVERIFY(windowdriver::showDocumentWindow(form, controls)); }

    void cleanup() {
        controls.reset();
        form.reset();
        QVERIFY(printqueue::waitUntilNoActiveJobs());
    }

    // Each way a printer takes the stack back, and a stack first put back the wrong side up:
    // the test's answer, then a booklet that folds into its pages in order.
    void aBookletPrintedAfterTheTestFoldsIntoItsPages_data() {
        QTest::addColumn<bool>("keepsOrder");
        QTest::addColumn<bool>("turns");
        QTest::addColumn<bool>("printsUpperFace");
        QTest::addColumn<QStringList>("answers");
        // The test's first guess is the printed side up, so a printer that prints the upper face
        // first gets its backs over the fronts.
        QTest::newRow("same order, upright")
            << true << false << false << QStringList{"AnswerASame"};
        QTest::newRow("same order, turned")
            << true << true << false << QStringList{"AnswerAOpposite"};
        QTest::newRow("reverse order, upright")
            << false << false << false << QStringList{"AnswerBSame"};
        QTest::newRow("reverse order, turned")
            << false << true << false << QStringList{"AnswerBOpposite"};
        QTest::newRow("printed over the fronts first")
            << false << true << true << QStringList{"AnswerOverFront", "AnswerBOpposite"};
    }
    void aBookletPrintedAfterTheTestFoldsIntoItsPages() {
        QFETCH(bool, keepsOrder);
        QFETCH(bool, turns);
        QFETCH(bool, printsUpperFace);
        QFETCH(QStringList, answers);
        const ModelPrinter printer{"test", keepsOrder, turns, printsUpperFace};
        forgetEveryPrinter();

        // The test, from the Документ menu: the chooser, then the model user's answers.
        std::optional<bool> sideUp;
        QStringList given;
        QString learned;
        {
            ModalAnswers test;
            test.then([](QWidget* chooser) {
                QCOMPARE(chooser->objectName(), QStringLiteral("PrinterTestChooser"));
                auto* printers = chooser->findChild<QComboBox*>(QStringLiteral("printerBox"));
                const QString preselected = printers->currentText();
                QVERIFY(press(chooser, QStringLiteral("TestButton")));
                QCOMPARE(preselected, QStringLiteral("test"));  // the default
            });
            answerTheTest(test, printer, sideUp, given, int(answers.size()));
            form->TestPrinterClick();
            QVERIFY2(!test.seen().empty(), "no chooser came up");
            learned = test.seen().back().text;
            QVERIFY2(test.seen().size() == std::size_t(1 + 3 * answers.size()),
                     qPrintable(test.seenTexts()));
        }
        QCOMPARE(given, answers);
        QVERIFY2(learned.startsWith(QStringLiteral("Принтер «test» проверен: ")),
                 qPrintable(learned));

        // The booklet: fronts, the move, backs, through new print dialogs.
        buildBooklet();
        const std::set<int> before = jobIds();
        std::optional<bool> bookletSideUp;
        {
            ModalAnswers print;
            print.then([](QWidget* dialog) { printOn(dialog, QStringLiteral("test")); })
                .then([&](QWidget* move) {
                    QCOMPARE(move->objectName(), QStringLiteral("StackMoveDialog"));
                    bookletSideUp = toldSideUp(move);
                    qobject_cast<QDialog*>(move)->accept();
                });
            form->PrintFrontsClick();
            QVERIFY2(print.seen().size() == 2, qPrintable(print.seenTexts()));
        }
        QVERIFY2(bookletSideUp.has_value(), "the move does not say which side goes up");
        QCOMPARE(*bookletSideUp, *sideUp);
        {
            ModalAnswers print;
            print.then([](QWidget* dialog) { printOn(dialog, QStringLiteral("test")); }).thenOk();
            form->PrintBacksClick();
            QVERIFY2(print.seen().size() == 2, qPrintable(print.seenTexts()));
            QCOMPARE(print.seen().back().text,
                     QStringLiteral("Оборотные стороны отправлены на принтер «test»: листов — 4."));
        }
        const std::vector<std::filesystem::path> jobs = jobsSince(before);
        QCOMPARE(jobs.size(), std::size_t{2});
        QStringList expected;
        for (int page = 1; page <= 16; ++page) expected << QString::number(page);
        QCOMPARE(foldedBooklet(printer, *bookletSideUp, facesOf(jobs[0]), facesOf(jobs[1])),
                 expected);
    }

    // The print dialog says, for the printer chosen, whether it was tested and what was found,
    // and presets the backs' turn from it; «Забыть» makes the printer untested, for the dialogs
    // that follow too.
    void thePrintDialogSaysWhatTheTestFoundAndForgetsIt() {
        using listoran::sheets::BacksOrder;
        using listoran::sheets::ManualDuplex;
        forgetEveryPrinter();
        listoran::document::keepTestedPrinter({"pdf", false, {}},
                                              ManualDuplex{true, BacksOrder::Same, true});
        listoran::document::keepTestedPrinter({"duplex", false, {}},
                                              ManualDuplex{false, BacksOrder::Reverse, false});
        const struct {
            const char* printer;
            QStringList said;  // what the line says, in parts
            bool turned;
        } cases[] = {
            {"test", {"Принтер не проверен"}, false},
            {"pdf",
             {"Принтер проверен", "стороной вверх", "в том же порядке", "с поворотом на 180°"},
             true},
            {"duplex",
             {"Принтер проверен", "стороной вниз", "в обратном порядке", "без поворота"},
             false},
            // After «Забыть» in the dialog before.
            {"pdf", {"Принтер не проверен"}, false},
        };
        buildBooklet();
        bool forgot = false;
        for (const auto& k : cases) {
            QString line;
            bool turned = !k.turned;
            bool forgetEnabled = false;
            ModalAnswers answers;
            answers.then([&](QWidget* dialog) {
                auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printerBox"));
                QTRY_VERIFY(printers->count() > 0);
                printers->setCurrentIndex(printers->findText(QString::fromLatin1(k.printer)));
                QTRY_VERIFY(!dialog->property("busy").toBool());
                line = dialog->findChild<QLabel*>(QStringLiteral("testedPrinterLine"))->text();
                turned = dialog->findChild<QCheckBox*>(QStringLiteral("turnBacksBox"))->isChecked();
                auto* forget =
                    dialog->findChild<QPushButton*>(QStringLiteral("forgetPrinterButton"));
                forgetEnabled = forget->isEnabled();
                if (forgetEnabled && !forgot) {
                    click(forget);
                    forgot = true;
                    QVERIFY(!forget->isEnabled());
                    QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("testedPrinterLine"))
                                ->text()
                                .startsWith(QStringLiteral("Принтер не проверен")));
                    QVERIFY(!dialog->findChild<QCheckBox*>(QStringLiteral("turnBacksBox"))
                                 ->isChecked());
                }
                qobject_cast<QDialog*>(dialog)->reject();
            });
            form->PrintBacksClick();
            QVERIFY2(answers.seen().size() == 1, qPrintable(answers.seenTexts()));
            for (const QString& part : k.said) {
                QVERIFY2(line.contains(part),
                         qPrintable(QStringLiteral("%1: %2").arg(k.printer, line)));
            }
            QVERIFY2(turned == k.turned, k.printer);
            QVERIFY2(forgetEnabled == (k.said.size() > 1), k.printer);
        }
    }

    // «Проверить принтер…» in the print dialog tests the printer chosen there on the paper
    // chosen there, and the dialog then shows what was found.
    void thePrintDialogTestsItsPrinterOnItsPaper() {
        forgetEveryPrinter();
        buildBooklet();
        const std::set<int> before = jobIds();
        QString line;
        bool turned = false;
        ModalAnswers answers;
        answers.then([&](QWidget* dialog) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printerBox"));
            QTRY_VERIFY(printers->count() > 0);
            printers->setCurrentIndex(printers->findText(QStringLiteral("test")));
            QTRY_VERIFY(!dialog->property("busy").toBool());
            auto* papers = dialog->findChild<QComboBox*>(QStringLiteral("paperBox"));
            papers->setCurrentIndex(papers->findText(QStringLiteral("A5 (148 × 210 мм)")));
            {
                ModalAnswers test;
                test.then([](QWidget* move) { press(move, QStringLiteral("ContinueButton")); })
                    .then([](QWidget* question) {
                        press(question, QStringLiteral("AnswerBOpposite"));
                    })
                    .thenOk();
                click(dialog->findChild<QPushButton*>(QStringLiteral("testPrinterButton")));
                QVERIFY2(test.seen().size() == 3 &&
                             test.seen().back().text.contains(QStringLiteral("проверен:")),
                         qPrintable(test.seenTexts()));
            }
            line = dialog->findChild<QLabel*>(QStringLiteral("testedPrinterLine"))->text();
            turned = dialog->findChild<QCheckBox*>(QStringLiteral("turnBacksBox"))->isChecked();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        form->PrintBacksClick();
        QVERIFY2(line.startsWith(QStringLiteral("Принтер проверен")) &&
                     line.contains(QStringLiteral("в обратном порядке")),
                 qPrintable(line));
        QVERIFY(turned);
        const std::vector<std::filesystem::path> jobs = jobsSince(before);
        QCOMPARE(jobs.size(), std::size_t{2});
        for (const std::filesystem::path& job : jobs) {
            for (const listoran::test::TextPage& page : listoran::test::readTextPages(job)) {
                QVERIFY2(qAbs(page.width - 148 * 72 / 25.4) < 1 &&
                             qAbs(page.height - 210 * 72 / 25.4) < 1,
                         qPrintable(QStringLiteral("%1 × %2").arg(page.width).arg(page.height)));
            }
        }
    }

    // A sheet spoiled in the second pass: its back line alone prints again, and selected back
    // lines go in the order the printer was found to need, here the fronts' own.
    void selectedBacksPrintInThePrintersOrder() {
        forgetEveryPrinter();
        listoran::document::keepTestedPrinter(
            {"test", false, {}},
            listoran::sheets::ManualDuplex{true, listoran::sheets::BacksOrder::Same, false});
        buildBooklet();
        windowdriver::clickLine(c().ListBox2, 0);
        windowdriver::clickLine(c().ListBox2, 2);
        const std::set<int> before = jobIds();
        ModalAnswers print;
        print.then([](QWidget* dialog) { printOn(dialog, QStringLiteral("test")); }).thenOk();
        form->PrintBacksClick();
        QVERIFY2(print.seen().size() == 2, qPrintable(print.seenTexts()));
        QCOMPARE(print.seen().back().text,
                 QStringLiteral("Оборотные стороны отправлены на принтер «test»: листов — 2."));
        const std::vector<std::filesystem::path> jobs = jobsSince(before);
        QCOMPARE(jobs.size(), std::size_t{1});
        // The back list is "8,9," "6,11," "4,13," "2,15,", the last sheet's first.
        QCOMPARE(windowdriver::sheetPages(jobs.front()), QStringList({"4|13", "8|9"}));
    }

    // Cancelled at any step, the test keeps what was found before and sends nothing more.
    void aCancelledTestKeepsWhatWasFoundBefore() {
        using listoran::sheets::ManualDuplex;
        const ManualDuplex before{false, listoran::sheets::BacksOrder::Same, true};
        const struct {
            const char* step;
            int jobs;  // sent before the cancel
        } cases[] = {{"PrinterTestChooser", 0}, {"StackMoveDialog", 1}, {"PrinterTestQuestion", 2}};
        for (const auto& k : cases) {
            forgetEveryPrinter();
            listoran::document::keepTestedPrinter({"test", false, {}}, before);
            const std::set<int> jobsBefore = jobIds();
            ModalAnswers answers;
            const auto next = [&](QWidget* dialog) {
                if (dialog->objectName() == QLatin1String(k.step)) {
                    click(dialog->findChild<QPushButton*>(QStringLiteral("CancelButton")));
                } else if (auto* go =
                               dialog->findChild<QPushButton*>(QStringLiteral("TestButton"))) {
                    QTRY_VERIFY(go->isEnabled());
                    click(go);
                } else {
                    click(dialog->findChild<QPushButton*>(QStringLiteral("ContinueButton")));
                }
            };
            answers.then(next).then(next).then(next);
            form->TestPrinterClick();
            QVERIFY2(answers.seen().back().name == QLatin1String(k.step),
                     qPrintable(answers.seenTexts()));
            QVERIFY(printqueue::waitUntilNoActiveJobs());
            QVERIFY2(jobsSince(jobsBefore).size() == std::size_t(k.jobs), k.step);
            std::optional<ManualDuplex> kept;
            for (const listoran::sheets::Printer& printer : listoran::sheets::listPrinters()) {
                if (printer.name == "test") kept = listoran::document::testedPrinter(printer);
            }
            QVERIFY2(kept == before, k.step);
        }
    }
};

QTEST_MAIN(BacksByHandTest)
#include "backs_by_hand_test.moc"
