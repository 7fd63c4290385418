// SPDX-License-Identifier: GPL-3.0-or-later
// The window printing a document's imposed sheets through CUPS, against the private print
// server of tests/support/print_server.sh: fronts then backs arrive as two jobs of the sheets
// the lists show, the print dialog offers the server's printers, and a missing printer or print
// service is reported without leaving a job behind.

#include <cups/cups.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QSpinBox>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <thread>

#include "sheets/paper_size.h"
#include "tests/support/document_window.h"
#include "tests/support/held_print_server.h"
#include "tests/support/main_window_controls.h"
#include "tests/support/modal_answers.h"
#include "tests/support/numbered_pdf.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/print_queue.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sheet_pages.h"
#include "tests/support/window_driver.h"
#include "ui/error_report.h"
#include "ui/main_window.h"
#include "ui/menu_text.h"

using windowdriver::control;

using listoran::Side;
using listoran::document::PrintSettings;
using windowdriver::click;
using windowdriver::clickLine;
using windowdriver::filePath;
using windowdriver::ModalAnswers;
using windowdriver::retype;
using windowdriver::sheetPages;
namespace printqueue = listoran::test;

namespace {

// The ids of the jobs the server remembers.
std::set<int> jobIds() {
    std::set<int> ids;
    for (const auto& [id, state] : printqueue::allJobStates()) ids.insert(id);
    return ids;
}

// Points libcups on this thread, and the threads started from now on, at another server.
class ServerOverride {
public:
    explicit ServerOverride(const QByteArray& server) : m_saved(qgetenv("CUPS_SERVER")) {
        qputenv("CUPS_SERVER", server);
        cupsSetServer(nullptr);  // libcups reads the variable again
    }
    ~ServerOverride() {
        qputenv("CUPS_SERVER", m_saved);
        cupsSetServer(nullptr);
    }
    ServerOverride(const ServerOverride&) = delete;
    ServerOverride& operator=(const ServerOverride&) = delete;

private:
    QByteArray m_saved;
};

}  // namespace

// The sheets of a job as sheetPages reads them. A printer's filters turn a landscape sheet by a
// quarter onto upright paper (clockwise: its left cell comes to the top), so such a page reads
// from top to bottom.
QStringList turnedSheetPages(const std::filesystem::path& pdf) {
    QStringList sheets = sheetPages(pdf);
    const std::vector<listoran::test::TextPage> pages = listoran::test::readTextPages(pdf);
    for (std::size_t k = 0; k < pages.size() && k < std::size_t(sheets.size()); ++k) {
        const listoran::test::TextPage& page = pages[k];
        if (page.height <= page.width) continue;
        QStringList cells(2, QStringLiteral("-"));
        for (const listoran::test::PlacedWord& word : page.words) {
            const int cell = static_cast<int>((word.yMin + word.yMax) / page.height);
            cells[qBound(0, cell, 1)] = QString::fromStdString(word.text);
        }
        sheets[qsizetype(k)] = cells.join(QLatin1Char('|'));
    }
    return sheets;
}

class PrintWindowTest : public QObject {
    Q_OBJECT

private:
    listoran::test::TempDir folder;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<windowdriver::MainWindowControls> controls;
    const windowdriver::MainWindowControls& c() const { return *controls; }
    int m_lastJob = 0;  // the job that printedSheets saw sent

    QAction* action(const char* name) const { return control<QAction>(form.get(), name); }

    // A document of 16 pages of this shape, its lists built: two-sided or one-sided, at the
    // pages per sheet of the radio button.
    void buildLists(QRadioButton* perSheet, bool twoSided,
                    listoran::test::PageShape shape = {595, 842, 0}) {
        const QString path = filePath(folder, QStringLiteral("document.pdf"));
        listoran::test::makeNumberedPdf(path.toStdString(),
                                        std::vector<listoran::test::PageShape>(16, shape));
        form->openDocument(path);
        click(perSheet);
        click(twoSided ? c().RadioButton2 : c().RadioButton1);
        retype(c().SpinEdit2, QStringLiteral("16"));
        click(c().Button2);
        QVERIFY(windowdriver::lines(c().ListBox1).size() > 0);
    }

    // In the print dialog: chooses the printer and, when given, the paper, once the printer's
    // papers are known.
    static void choose(QWidget* dialog, const QString& printer, const QString& paper = {}) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printerBox"));
        QTRY_VERIFY(printers->count() > 0);
        printers->setCurrentIndex(printers->findText(printer));
        QTRY_VERIFY(!dialog->property("busy").toBool());
        if (paper.isEmpty()) return;
        auto* papers = dialog->findChild<QComboBox*>(QStringLiteral("paperBox"));
        const int index = papers->findText(paper);
        QVERIFY2(index >= 0, qPrintable(paper));
        papers->setCurrentIndex(index);
    }

    // What the dialog offers beside the printer and the paper.
    struct Offered {
        double margin = -1;  // millimetres
        bool marginEnabled = false;
        QString binding;
        bool bindingEnabled = false;
        bool duplexEnabled = false;
    };
    static Offered offered(QWidget* dialog) {
        const auto* margin = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("marginBox"));
        const auto* binding = dialog->findChild<QComboBox*>(QStringLiteral("bindingBox"));
        return {margin->value(), margin->isEnabled(), binding->currentText(), binding->isEnabled(),
                dialog->findChild<QCheckBox*>(QStringLiteral("duplexBox"))->isEnabled()};
    }

    bool withPrinters() const { return !printqueue::serverQueues()->empty(); }

    static PrintSettings on(const char* printer) {
        const listoran::sheets::PaperSize a4 = listoran::sheets::parsePaperSize("a4");
        PrintSettings settings;
        settings.printer = printer;
        settings.options.paper = a4;
        return settings;
    }

    // A 16-page document as a booklet, two-sided, four pages per sheet, its lists built.
    void buildBooklet() { QVERIFY(windowdriver::buildBooklet(*form, c(), folder)); }

    // Runs a print step; the sheets of the one job it sent, or nothing (a failure is
    // recorded) when it sent none or more than one.
    template <typename Step>
    std::optional<QStringList> printedSheets(Step step) {
        const std::set<int> before = jobIds();
        step();
        std::vector<int> sent;
        for (int id : jobIds()) {
            if (!before.count(id)) sent.push_back(id);
        }
        if (sent.size() != 1) {
            QTest::qFail(qPrintable(QStringLiteral("%1 jobs sent").arg(sent.size())), __FILE__,
                         __LINE__);
            return std::nullopt;
        }
        m_lastJob = sent.front();
        const auto pdf = printqueue::waitForArrival(sent.front());
        if (!pdf) {
            QTest::qFail("the job did not come out of the queue", __FILE__, __LINE__);
            return std::nullopt;
        }
        return turnedSheetPages(*pdf);
    }

private slots:
    void initTestCase() {
        if (!printqueue::serverQueues()) {
            QSKIP(
                "needs the private print server: run through "
                "tests/support/with_print_server.sh");
        }
        errorreport::setApplicationTitle(QStringLiteral("Листоран"));
    }

    void init() { QVERIFY(windowdriver::showDocumentWindow(form, controls)); }

    void cleanup() {
        controls.reset();
        form.reset();
        QVERIFY(printqueue::waitUntilNoActiveJobs() || !withPrinters());
    }

    // Fronts, then backs: two jobs whose pages are the sheets in the lists' order; after the
    // fronts the user is shown how to put the stack back, told what to choose next and, the
    // printer untested, how to test it; after the backs, how many sheets went.
    void frontsThenBacksArriveAsTwoJobsOfTheListedSheets() {
        if (!withPrinters()) QSKIP("the print server has no printer");
        buildBooklet();
        QString told;
        ModalAnswers afterFronts;
        afterFronts.then([&](QWidget* move) {
            for (const QLabel* label : move->findChildren<QLabel*>()) told += label->text() + u'\n';
            qobject_cast<QDialog*>(move)->accept();
        });
        const auto fronts = printedSheets([&] { form->printSheets(Side::Front, on("test")); });
        QCOMPARE(fronts, QStringList({"16|1", "14|3", "12|5", "10|7"}));
        QCOMPARE(afterFronts.seen().size(), std::size_t{1});
        QCOMPARE(afterFronts.seen().front().name, QStringLiteral("StackMoveDialog"));
        for (const QString& part :
             {QStringLiteral("«test»: листов — 4."), QStringLiteral("«Печать оборотных сторон…»"),
              QStringLiteral("«Документ → Проверить принтер…»")}) {
            QVERIFY2(told.contains(part), qPrintable(told));
        }

        ModalAnswers afterBacks;
        afterBacks.thenOk();
        const auto backs = printedSheets([&] { form->printSheets(Side::Back, on("test")); });
        QCOMPARE(backs, QStringList({"8|9", "6|11", "4|13", "2|15"}));
        QCOMPARE(afterBacks.seen().size(), std::size_t{1});
        QCOMPARE(afterBacks.seen().front().text,
                 QStringLiteral("Оборотные стороны отправлены на принтер «test»: листов — 4."));
    }

    void onlyTheSelectedLinesPrintWhenThereAreAny() {
        if (!withPrinters()) QSKIP("the print server has no printer");
        buildBooklet();
        clickLine(c().ListBox1, 1);
        clickLine(c().ListBox1, 3);
        ModalAnswers answers;
        answers.thenOk();
        const auto fronts = printedSheets([&] { form->printSheets(Side::Front, on("test")); });
        QCOMPARE(fronts, QStringList({"14|3", "10|7"}));
    }

    // The print dialog offers each of the server's queues once, the default one chosen, and
    // the locale's paper; what it is left with is what prints.
    void printingThroughTheDialog() {
        if (!withPrinters()) QSKIP("the print server has no printer");
        buildBooklet();
        QStringList offered;
        QString preselected;
        QVariant paper;
        bool turnBacksEnabled = true;
        ModalAnswers answers;
        answers
            .then([&](QWidget* dialog) {
                auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printerBox"));
                for (int i = 0; i < printers->count(); ++i) offered << printers->itemText(i);
                preselected = printers->currentText();
                paper = dialog->findChild<QComboBox*>(QStringLiteral("paperBox"))->currentData();
                turnBacksEnabled =
                    dialog->findChild<QCheckBox*>(QStringLiteral("turnBacksBox"))->isEnabled();
                qobject_cast<QDialog*>(dialog)->accept();
            })
            .thenOk();
        const auto fronts = printedSheets([&] { form->PrintFrontsClick(); });
        QCOMPARE(answers.seen().front().name, QStringLiteral("PrintSettingsDialog"));
        offered.sort();
        QCOMPARE(offered,
                 QStringList({"duplex", "label", "pdf", "rejecting", "roll", "stopped", "test"}));
        QCOMPARE(preselected, QStringLiteral("test"));  // the default, test/saved, as its queue
        const listoran::sheets::PaperSize locale = listoran::sheets::localePaperSize();
        QCOMPARE(paper.toList().mid(0, 2), QVariantList({locale.width, locale.height}));
        QVERIFY(!turnBacksEnabled);  // fronts are never turned
        QCOMPARE(fronts, QStringList({"16|1", "14|3", "12|5", "10|7"}));
    }

    // A printer that lists its papers offers them, its default chosen, and the choice comes
    // back when it is chosen again; the copies of the fronts are sets one after another in the
    // one job, and the backs that follow take their count.
    void theDialogOffersThePrintersPapersAndTheBacksTakeTheFrontsCopies() {
        if (!withPrinters()) QSKIP("the print server has no printer");
        buildBooklet();
        QStringList papers;
        QString chosenPaper;
        ModalAnswers frontsDialog;
        frontsDialog
            .then([&](QWidget* dialog) {
                auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printerBox"));
                printers->setCurrentIndex(printers->findText(QStringLiteral("pdf")));
                // Its papers are asked for off the window's thread.
                QTRY_VERIFY(!dialog->property("busy").toBool());
                auto* paper = dialog->findChild<QComboBox*>(QStringLiteral("paperBox"));
                for (int i = 0; i < paper->count(); ++i) papers << paper->itemText(i);
                chosenPaper = paper->currentText();
                paper->setCurrentIndex(paper->findText(QStringLiteral("A4 (210 × 297 мм)")));
                dialog->findChild<QSpinBox*>(QStringLiteral("copiesBox"))->setValue(2);
                qobject_cast<QDialog*>(dialog)->accept();
            })
            .thenOk();
        const auto frontSheets = printedSheets([&] { form->PrintFrontsClick(); });
        papers.sort();
        QCOMPARE(papers, QStringList({"A3 (297 × 420 мм)", "A4 (210 × 297 мм)",
                                      "Letter (8,5 × 11 дюймов)"}));
        QCOMPARE(chosenPaper, QStringLiteral("Letter (8,5 × 11 дюймов)"));  // the PPD's default
        const QStringList fronts({"16|1", "14|3", "12|5", "10|7"});
        QCOMPARE(frontSheets, fronts + fronts);

        QString backsPaper;
        int backsCopies = 0;
        bool copiesEnabled = true;
        ModalAnswers backsDialog;
        backsDialog
            .then([&](QWidget* dialog) {
                backsPaper =
                    dialog->findChild<QComboBox*>(QStringLiteral("paperBox"))->currentText();
                auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copiesBox"));
                backsCopies = copies->value();
                copiesEnabled = copies->isEnabled();
                qobject_cast<QDialog*>(dialog)->accept();
            })
            .thenOk();
        const auto backSheets = printedSheets([&] { form->PrintBacksClick(); });
        QCOMPARE(backsPaper, QStringLiteral("A4 (210 × 297 мм)"));
        QCOMPARE(backsCopies, 2);
        QVERIFY(!copiesEnabled);
        const QStringList backList({"8|9", "6|11", "4|13", "2|15"});
        QCOMPARE(backSheets, backList + backList);
    }

    // A printer whose default paper is a custom size has it chosen: one that its PPD makes up,
    // among the PPD's named sizes, and one that a queue without papers of its own names, among
    // the program's.
    void theDialogChoosesAPrintersCustomDefaultPaper() {
        if (!withPrinters()) QSKIP("the print server has no printer");
        buildBooklet();
        const struct {
            const char* printer;
            QString paper;
            double width;  // millimetres
            double height;
        } cases[] = {
            {"label", QStringLiteral("100 × 150 мм"), 100, 150},
            {"roll", QStringLiteral("80 × 120 мм"), 80, 120},
        };
        for (const auto& k : cases) {
            QString chosen;
            QVariantList size;
            ModalAnswers answers;
            answers.then([&](QWidget* dialog) {
                choose(dialog, QString::fromLatin1(k.printer));
                const auto* paper = dialog->findChild<QComboBox*>(QStringLiteral("paperBox"));
                chosen = paper->currentText();
                size = paper->currentData().toList();
                qobject_cast<QDialog*>(dialog)->reject();
            });
            form->PrintFrontsClick();
            QCOMPARE(chosen, k.paper);
            QCOMPARE(size.size(), 2);
            QVERIFY2(listoran::sheets::samePaper({size[0].toDouble(), size[1].toDouble()},
                                                 {k.width * listoran::sheets::kPointsPerMm,
                                                  k.height * listoran::sheets::kPointsPerMm}),
                     k.printer);
        }
    }

    // Beside the printer and the paper, the dialog offers the margin that the chosen paper needs
    // on the chosen printer (its widest unprintable edge, rounded up to tenths of a
    // millimetre), the binding edge for two-sided sheets, and both sides in one job where the
    // printer prints them and the sheets have two sides.
    void theDialogOffersTheMarginBindingAndBothSidesWhereTheyApply() {
        if (!withPrinters()) QSKIP("the print server has no printer");
        const QString a4 = QStringLiteral("A4 (210 × 297 мм)");
        const QString letter = QStringLiteral("Letter (8,5 × 11 дюймов)");
        const struct {
            const char* name;
            bool twoSided;
            const char* printer;
            QString paper;
            double margin;
            bool duplex;
        } cases[] = {
            {"duplexer, A4: 5 mm at the bottom", true, "duplex", a4, 5.0, true},
            {"duplexer, Letter: 1/4 inch", true, "duplex", letter, 6.4, true},
            {"equal edges of 1/4 inch", true, "pdf", a4, 6.4, true},
            {"a queue that knows no edges or duplexer", true, "test", {}, 0.0, false},
            {"one-sided sheets", false, "duplex", a4, 5.0, false},
        };
        for (const auto& k : cases) {
            buildLists(c().RadioButton4, k.twoSided);
            Offered seen;
            ModalAnswers answers;
            answers.then([&](QWidget* dialog) {
                choose(dialog, QString::fromLatin1(k.printer), k.paper);
                seen = offered(dialog);
                qobject_cast<QDialog*>(dialog)->reject();
            });
            form->PrintFrontsClick();
            QVERIFY2(answers.seen().size() == 1, qPrintable(answers.seenTexts()));
            QVERIFY2(qFuzzyCompare(seen.margin + 1, k.margin + 1),
                     qPrintable(QStringLiteral("%1: %2 mm").arg(k.name).arg(seen.margin)));
            QVERIFY2(seen.marginEnabled, k.name);
            QVERIFY2(seen.bindingEnabled == k.twoSided, k.name);
            QVERIFY2(seen.duplexEnabled == k.duplex, k.name);
        }
    }

    // The backs are laid out as the fronts were: the dialog shows the fronts' binding and
    // margin and lets neither change, and both sides in one job is no choice for them.
    void theBacksKeepTheFrontsBindingAndMargin() {
        if (!withPrinters()) QSKIP("the print server has no printer");
        buildLists(c().RadioButton4, true);
        ModalAnswers frontsDialog;
        frontsDialog
            .then([&](QWidget* dialog) {
                choose(dialog, QStringLiteral("test"));
                dialog->findChild<QComboBox*>(QStringLiteral("bindingBox"))
                    ->setCurrentText(QStringLiteral("Справа"));
                dialog->findChild<QDoubleSpinBox*>(QStringLiteral("marginBox"))->setValue(7);
                qobject_cast<QDialog*>(dialog)->accept();
            })
            .thenOk();
        QVERIFY(printedSheets([&] { form->PrintFrontsClick(); }));
        // The edge chosen for the fronts is the window's now, for saving too.
        QVERIFY(action("BindingRightAction")->isChecked());

        Offered seen;
        ModalAnswers backsDialog;
        backsDialog.then([&](QWidget* dialog) {
            choose(dialog, QStringLiteral("duplex"));
            seen = offered(dialog);
            qobject_cast<QDialog*>(dialog)->reject();
        });
        form->PrintBacksClick();
        QCOMPARE(seen.binding, QStringLiteral("Справа"));
        QVERIFY(!seen.bindingEnabled);
        QCOMPARE(seen.margin, 7.0);
        QVERIFY(!seen.marginEnabled);
        QVERIFY(!seen.duplexEnabled);
    }

    // Once a printer is chosen, an open preview shows the sheets that the next print makes,
    // with its margin, and says so.
    void thePreviewFollowsTheChosenPrinter() {
        if (!withPrinters()) QSKIP("the print server has no printer");
        buildLists(c().RadioButton4, true);
        action("PreviewSheetsAction")->trigger();
        QWidget* preview = windowdriver::topLevelWindow(QStringLiteral("SheetPreview"));
        QVERIFY(preview != nullptr);
        QTRY_COMPARE(preview->property("picturesShown").toInt(), 0);
        const auto* look = control<QLabel>(preview, "LookText");
        ModalAnswers frontsDialog;
        frontsDialog
            .then([&](QWidget* dialog) {
                choose(dialog, QStringLiteral("test"));
                dialog->findChild<QDoubleSpinBox*>(QStringLiteral("marginBox"))->setValue(9);
                qobject_cast<QDialog*>(dialog)->accept();
            })
            .thenOk();
        QVERIFY(printedSheets([&] { form->PrintFrontsClick(); }));
        QTRY_VERIFY2(look->text().startsWith(QStringLiteral("Как при печати на принтер «test»: ")),
                     qPrintable(look->text()));
        QVERIFY2(look->text().contains(QStringLiteral(", поля 9 мм")), qPrintable(look->text()));
        QTRY_COMPARE(preview->property("picturesShown").toInt(), 0);
        preview->close();
    }

    // The dialog starts at the window's binding edge: top for a document of wide pages, with
    // the reason beside it, and the user's own edge once chosen in the Документ menu.
    void theDialogStartsAtTheWindowsBindingAndSaysWhyTheWindowChoseIt() {
        if (!withPrinters()) QSKIP("the print server has no printer");
        buildLists(c().RadioButton4, true, {842, 595, 0});
        const auto ask = [&] {
            std::pair<QString, QString> seen;
            ModalAnswers answers;
            answers.then([&](QWidget* dialog) {
                seen.first =
                    dialog->findChild<QComboBox*>(QStringLiteral("bindingBox"))->currentText();
                if (auto* reason = dialog->findChild<QLabel*>(QStringLiteral("bindingReason"))) {
                    seen.second = reason->text();
                }
                qobject_cast<QDialog*>(dialog)->reject();
            });
            form->PrintFrontsClick();
            return seen;
        };
        QCOMPARE(ask(), std::pair(QStringLiteral("Сверху"),
                                  QStringLiteral("Переплёт сверху: большинство страниц "
                                                 "документа альбомные.")));
        action("BindingRightAction")->trigger();
        QCOMPARE(ask(), std::pair(QStringLiteral("Справа"), QString()));
    }

    // The dialog offers the edges in the Документ menu's order, each named and hinted at as
    // there.
    void theDialogDescribesEachEdgeAsTheMenuDoes() {
        if (!withPrinters()) QSKIP("the print server has no printer");
        buildLists(c().RadioButton4, true);
        QStringList offered;
        ModalAnswers answers;
        answers.then([&](QWidget* dialog) {
            const auto* box = dialog->findChild<QComboBox*>(QStringLiteral("bindingBox"));
            for (int i = 0; i < box->count(); ++i) {
                offered << box->itemText(i) + QStringLiteral(": ") +
                               box->itemData(i, Qt::ToolTipRole).toString();
            }
            qobject_cast<QDialog*>(dialog)->reject();
        });
        form->PrintFrontsClick();
        QStringList menu;
        for (const char* name : {"BindingLeftAction", "BindingRightAction", "BindingTopAction"}) {
            QVERIFY(!action(name)->toolTip().isEmpty());
            menu << menutext::withoutMnemonic(action(name)->text()) + QStringLiteral(": ") +
                        action(name)->toolTip();
        }
        QCOMPARE(offered, menu);
    }

    // «На обеих сторонах (дуплекс)»: one job of every sheet, whatever lines are selected, each
    // front followed by its back, unturned, two-sided over the edge that the sheets turn on for
    // their layout and binding, and no second pass to prompt for.
    void bothSidesGoAsOneJobOverTheEdgeTheSheetsTurnOn() {
        if (!withPrinters()) QSKIP("the print server has no printer");
        const struct {
            const char* name;
            QRadioButton* perSheet;
            QString binding;
            const char* sides;
            QStringList sheets;  // when the test reads them
        } cases[] = {
            {"4 per sheet",
             c().RadioButton4,
             QStringLiteral("Слева"),
             "sides=two-sided-short-edge",
             {"16|1", "2|15", "14|3", "4|13", "12|5", "6|11", "10|7", "8|9"}},
            {"2 per sheet",
             c().RadioButton3,
             QStringLiteral("Слева"),
             "sides=two-sided-long-edge",
             {}},
            {"2 per sheet bound at the top",
             c().RadioButton3,
             QStringLiteral("Сверху"),
             "sides=two-sided-short-edge",
             {}},
        };
        for (const auto& k : cases) {
            buildLists(k.perSheet, true);
            clickLine(c().ListBox1, 1);
            ModalAnswers answers;
            answers
                .then([&](QWidget* dialog) {
                    choose(dialog, QStringLiteral("duplex"), QStringLiteral("A4 (210 × 297 мм)"));
                    dialog->findChild<QComboBox*>(QStringLiteral("bindingBox"))
                        ->setCurrentText(k.binding);
                    dialog->findChild<QCheckBox*>(QStringLiteral("duplexBox"))->setChecked(true);
                    dialog->findChild<QSpinBox*>(QStringLiteral("copiesBox"))->setValue(1);
                    // Backs turned for a stack fed back by hand, as chosen for an earlier job,
                    // are not the duplexer's.
                    dialog->findChild<QCheckBox*>(QStringLiteral("turnBacksBox"))->setChecked(true);
                    qobject_cast<QDialog*>(dialog)->accept();
                })
                .thenOk();
            const auto sheets = printedSheets([&] { form->PrintFrontsClick(); });
            QVERIFY2(sheets, k.name);
            if (!k.sheets.isEmpty()) QCOMPARE(*sheets, k.sheets);
            const std::string options = printqueue::jobArguments(m_lastJob).at("options");
            QVERIFY2(
                QString::fromStdString(options).split(u' ').contains(QLatin1String(k.sides)),
                qPrintable(QStringLiteral("%1: %2").arg(k.name, QString::fromStdString(options))));
            QVERIFY2(answers.seen().size() == 2, qPrintable(answers.seenTexts()));
            QCOMPARE(answers.seen().back().text,
                     QStringLiteral("Листы отправлены на принтер «duplex» для печати на обеих "
                                    "сторонах."));
        }
    }

    // Each way printing cannot happen is told in Russian, and no job is left.
    void aPrinterThatCannotPrintIsReported() {
        if (!withPrinters()) QSKIP("the print server has no printer");
        buildBooklet();
        const std::set<int> before = jobIds();
        ModalAnswers answers;
        answers.thenOk();
        form->printSheets(Side::Front, on("rejecting"));
        QCOMPARE(answers.seen().size(), std::size_t{1});
        QCOMPARE(answers.seen().front().name, QStringLiteral("errorReport"));
        QCOMPARE(answers.seen().front().text,
                 QStringLiteral("Листы не напечатаны: принтер «rejecting» не принимает задания."));
        QCOMPARE(jobIds(), before);
    }

    // A job that the administrator cancels on the server while the window sends it is reported
    // as cancelled there, not as sent.
    void aJobCancelledOnTheServerIsReported() {
        if (!withPrinters()) QSKIP("the print server has no printer");
        // Pages large enough that the fronts' document is held halfway.
        const QString path = filePath(folder, QStringLiteral("large.pdf"));
        listoran::test::makePdf(path.toStdString(), 16, listoran::test::Protection::None, 50'000);
        form->openDocument(path);
        click(c().RadioButton4);
        click(c().RadioButton2);
        retype(c().SpinEdit2, QStringLiteral("16"));
        click(c().Button2);
        const listoran::test::TempDir scratch;
        listoran::test::HeldPrintServer held(scratch.path(), qgetenv("CUPS_SERVER").toStdString());
        int cancelled = -1;  // the administrator's cancel's status
        std::thread administrator([&] {
            if (held.waitUntilHeld()) cancelled = std::system("cancel -a test");
            held.release();
        });
        auto joined = qScopeGuard([&] { administrator.join(); });
        ModalAnswers answers;
        answers.thenOk();
        {
            ServerOverride override(QFile::encodeName(QString::fromStdString(held.path())));
            form->printSheets(Side::Front, on("test"));
        }
        joined.dismiss();
        administrator.join();
        QCOMPARE(cancelled, 0);
        QCOMPARE(answers.seen().size(), std::size_t{1});
        QCOMPARE(answers.seen().front().name, QStringLiteral("errorReport"));
        QCOMPARE(answers.seen().front().text,
                 QStringLiteral("Листы не напечатаны: задание отменено на сервере печати."));
        QVERIFY(printqueue::activeJobs().empty());
    }

    void withoutPrintersThePrintCommandsSaySo() {
        if (withPrinters()) QSKIP("the print server has printers");
        buildBooklet();
        ModalAnswers answers;
        answers.thenOk().thenOk();
        form->PrintFrontsClick();
        // The printer test's chooser closes as the print dialog does.
        form->TestPrinterClick();
        QVERIFY2(answers.seen().size() == 2, qPrintable(answers.seenTexts()));
        for (const ModalAnswers::Seen& seen : answers.seen()) {
            QCOMPARE(seen.name, QStringLiteral("errorReport"));
        }
        QCOMPARE(answers.seen().front().text,
                 QStringLiteral("Печать невозможна: в системе нет ни одного принтера."));
        QCOMPARE(answers.seen().back().text,
                 QStringLiteral("Принтер не проверен: в системе нет ни одного принтера."));
        QVERIFY(jobIds().empty());
    }

    // A print service that died leaves its socket file behind, on which nothing listens; one
    // that hangs (stopped, or busy for ever) listens and never answers. Either way the print
    // dialog and the print say so, the hung one within the program's time for the server.
    void aPrintServiceThatIsNotThereIsReported_data() {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QString>("expected");
        QTest::newRow("not running")
            << false << QStringLiteral("служба печати CUPS не запущена или недоступна");
        QTest::newRow("hung") << true
                              << QStringLiteral(") не ответила за 1 с: она занята или зависла.");
    }
    void aPrintServiceThatIsNotThereIsReported() {
        QFETCH(bool, listening);
        QFETCH(QString, expected);
        buildBooklet();
        const listoran::test::TempDir scratch;
        const QByteArray socketPath =
            QFile::encodeName(filePath(scratch, QStringLiteral("cups.sock")));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(fd >= 0);
        const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(std::size_t(socketPath.size()) < sizeof(address.sun_path));
        std::strcpy(address.sun_path, socketPath.constData());
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        if (listening) QCOMPARE(::listen(fd, 16), 0);

        const std::set<int> before = jobIds();
        {
            ServerOverride override(socketPath);
            const QByteArray savedPatience = qgetenv("LISTORAN_CUPS_TIMEOUT");
            qputenv("LISTORAN_CUPS_TIMEOUT", "1");
            const auto restore = qScopeGuard([&] {
                if (savedPatience.isNull()) {
                    qunsetenv("LISTORAN_CUPS_TIMEOUT");
                } else {
                    qputenv("LISTORAN_CUPS_TIMEOUT", savedPatience);
                }
            });
            ModalAnswers answers;
            answers.thenOk().thenOk();
            QElapsedTimer clock;
            clock.start();
            form->PrintFrontsClick();
            form->printSheets(Side::Back, on("test"));
            QVERIFY2(clock.elapsed() < 6000, qPrintable(QString::number(clock.elapsed())));
            QCOMPARE(answers.seen().size(), std::size_t{2});
            const QStringList contexts{QStringLiteral("Печать невозможна: "),
                                       QStringLiteral("Листы не напечатаны: ")};
            for (std::size_t k = 0; k < 2; ++k) {
                const ModalAnswers::Seen& seen = answers.seen()[k];
                QCOMPARE(seen.name, QStringLiteral("errorReport"));
                QVERIFY2(
                    seen.text.startsWith(contexts[qsizetype(k)]) && seen.text.contains(expected),
                    qPrintable(seen.text));
            }
        }
        QCOMPARE(jobIds(), before);
    }
};

QTEST_MAIN(PrintWindowTest)
#include "print_window_test.moc"
