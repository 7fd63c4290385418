// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog's own rules, with a printer and its papers handed to it: no print server.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "document/print_settings_dialog.h"
#include "document/tested_printers.h"
#include "sheets/paper_size.h"
#include "tests/support/temp_dir.h"

using listoran::Side;
using listoran::document::PrintRequest;
using listoran::document::PrintSettingsDialog;
namespace sheets = listoran::sheets;

namespace {

QPushButton* button(QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == text) return b;
    }
    return nullptr;
}

constexpr double kMm = sheets::kPointsPerMm;
const sheets::Printer kOffice{"office", true, ""};

// The dialog for the fronts of two-sided sheets on the printer "office" with the papers given,
// shown, its printer's papers known; duplex chosen the time before when `duplexBefore`. Its
// printer test, there to be offered, is never run.
std::unique_ptr<PrintSettingsDialog> shownDialog(const sheets::PrinterPapers& offered,
                                                 bool duplexBefore = false) {
    std::optional<listoran::document::PrintSettings> last;
    if (duplexBefore) {
        last.emplace();
        last->printer = kOffice.name;
        last->options.paper = sheets::kPaperA4;
        last->options.margin = 5 * kMm;
        last->options.duplex = true;
    }
    auto dialog = std::make_unique<PrintSettingsDialog>(
        nullptr, Side::Front, PrintRequest{true, sheets::Binding::Left, {}}, last,
        [](const sheets::Progress&) { return std::vector<sheets::Printer>{kOffice}; },
        [offered](const std::string&, const sheets::Progress&) { return offered; },
        [](QWidget*, const sheets::Printer&, const sheets::PaperSize&) {
            return std::optional<sheets::ManualDuplex>();
        });
    dialog->show();
    if (!QTest::qWaitFor([&] { return !dialog->property("busy").toBool(); })) return nullptr;
    return dialog;
}

template <typename Widget>
Widget* child(QWidget* dialog, const char* name) {
    return dialog->findChild<Widget*>(QString::fromLatin1(name));
}

}  // namespace

class PrintDialogTest : public QObject {
    Q_OBJECT

    listoran::test::TempDir settingsFolder;

private slots:
    void initTestCase() {
        // What the printer test found is kept in the settings: this run's own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder.path().c_str()));
    }

    void cleanup() { listoran::document::forgetTestedPrinter(kOffice); }

    // With one duplex job chosen the dialog says that the printer reports printing both sides
    // and gives no advice for backs printed by hand, of a tested printer or an untested one:
    // the test's line says the printer's word, and its buttons are gone. Unchecked, the
    // printer's test is back; a printer that reports one side alone keeps it whatever was
    // chosen before.
    void aDuplexJobSaysThePrinterPrintsTheBacksAndGivesNoAdviceForHandFedBacks() {
        const QString duplexLine = QStringLiteral(
            "Принтер сообщает, что печатает на обеих сторонах листа: обороты он печатает сам.");
        const struct {
            const char* name;
            bool twoSided;
            bool tested;
            const char* unchecked;  // the line's start with the box unchecked
        } cases[] = {
            {"untested duplex printer", true, false, "Принтер не проверен"},
            {"tested duplex printer", true, true, "Принтер проверен"},
            {"one-sided printer", false, true, "Принтер проверен"},
        };
        for (const auto& c : cases) {
            if (c.tested) {
                QVERIFY(!listoran::document::keepTestedPrinter(
                    kOffice, sheets::ManualDuplex{true, sheets::BacksOrder::Same, false}));
            }
            const sheets::PrinterPapers offered{
                {{"iso_a4_210x297mm", "A4", sheets::kPaperA4, true, 5 * kMm}},
                sheets::kPaperA4,
                c.twoSided,
                true};
            const auto dialog = shownDialog(offered, true);
            QVERIFY2(dialog, c.name);
            auto* duplex = child<QCheckBox>(dialog.get(), "duplexBox");
            auto* line = child<QLabel>(dialog.get(), "testedPrinterLine");
            auto* test = child<QPushButton>(dialog.get(), "testPrinterButton");
            auto* forget = child<QPushButton>(dialog.get(), "forgetPrinterButton");
            QVERIFY(duplex && line && test && forget);

            if (c.twoSided) {
                QVERIFY2(duplex->isEnabled() && duplex->isChecked(), c.name);
                QVERIFY2(duplex->toolTip().startsWith(QStringLiteral(
                             "Принтер сообщает, что печатает на обеих сторонах листа")),
                         qPrintable(duplex->toolTip()));
                QCOMPARE(line->text(), duplexLine);
                QVERIFY2(!test->isVisible() && !forget->isVisible(), c.name);
                QVERIFY(dialog->settings().options.duplex);
                duplex->setChecked(false);
            } else {
                QVERIFY2(!duplex->isEnabled(), c.name);
                QVERIFY(!dialog->settings().options.duplex);
            }
            QVERIFY2(line->text().startsWith(QString::fromUtf8(c.unchecked)),
                     qPrintable(line->text()));
            QVERIFY2(!line->text().contains(QStringLiteral("сообщает")), qPrintable(line->text()));
            QVERIFY2(test->isVisible() && forget->isVisible(), c.name);
            QCOMPARE(forget->isEnabled(), c.tested);
            if (c.twoSided) {
                // Checked again, the dialog fits its fewer rows: «Печать» stays at its bottom
                // instead of above an empty band.
                duplex->setChecked(true);
                QPushButton* print = button(dialog.get(), QStringLiteral("Печать"));
                const auto below = [&] {
                    return dialog->height() -
                           print->mapTo(dialog.get(), QPoint(0, print->height())).y();
                };
                QTRY_VERIFY2(below() < print->height(), qPrintable(QString::number(below())));
            }
            cleanup();
        }
    }

    // The margin box says where its margin comes from when it shows the printer's unprintable
    // edge; a margin typed over it, and a printer without one, get no such word. A margin that
    // leaves no room is said by the line of its own, not twice.
    void theMarginSaysItIsThePrintersWhenItIs() {
        constexpr sheets::PaperSize kA5{148 * kMm, 210 * kMm};
        const sheets::PrinterPapers offered{
            {{"na_letter_8.5x11in", "Letter", sheets::kPaperLetter, true, 36},
             {"iso_a4_210x297mm", "A4", sheets::kPaperA4, true, 0},
             {"iso_a5_148x210mm", "A5", kA5, true, 80 * kMm}},
            sheets::kPaperLetter,
            false,
            true};
        const auto dialog = shownDialog(offered);
        QVERIFY(dialog);
        auto* origin = child<QLabel>(dialog.get(), "marginOriginLine");
        auto* room = child<QLabel>(dialog.get(), "marginRoomLine");
        auto* margin = child<QDoubleSpinBox>(dialog.get(), "marginBox");
        auto* paper = child<QComboBox>(dialog.get(), "paperBox");
        QVERIFY(origin && room && margin && paper);

        QCOMPARE(margin->value(), 12.7);
        QVERIFY(origin->isVisible());
        QCOMPARE(origin->text(),
                 QStringLiteral("Поле, на котором принтер «office» не печатает на этой бумаге."));
        margin->setValue(10);
        QVERIFY(!origin->isVisible());
        margin->setValue(12.7);
        QVERIFY(origin->isVisible());

        paper->setCurrentIndex(paper->findText(QStringLiteral("A4 (210 × 297 мм)")));
        QCOMPARE(margin->value(), 0.0);
        QVERIFY(!origin->isVisible());

        paper->setCurrentIndex(paper->findText(QStringLiteral("A5 (148 × 210 мм)")));
        QCOMPARE(margin->value(), 80.0);
        QVERIFY(room->isVisible());
        QVERIFY(!origin->isVisible());
    }

    // «Проверить принтер…» of a tested printer says, before it prints, that the new answer
    // takes the place of the kept one; of an untested one it says what the test is.
    void testingATestedPrinterAgainSaysTheNewAnswerReplacesTheKeptOne() {
        const sheets::PrinterPapers offered{
            {{"iso_a4_210x297mm", "A4", sheets::kPaperA4, true, 0}}, sheets::kPaperA4, false, true};
        const QString replaces = QStringLiteral("новый ответ заменит сохранённый");
        {
            const auto dialog = shownDialog(offered);
            QVERIFY(dialog);
            auto* test = child<QPushButton>(dialog.get(), "testPrinterButton");
            QVERIFY(test && test->isEnabled());
            QVERIFY2(!test->toolTip().contains(replaces), qPrintable(test->toolTip()));
        }
        QVERIFY(!listoran::document::keepTestedPrinter(
            kOffice, sheets::ManualDuplex{false, sheets::BacksOrder::Reverse, true}));
        const auto dialog = shownDialog(offered);
        QVERIFY(dialog);
        auto* test = child<QPushButton>(dialog.get(), "testPrinterButton");
        QVERIFY(test);
        QVERIFY2(test->toolTip().contains(replaces), qPrintable(test->toolTip()));
        // Forgotten, the printer has no answer left to replace.
        QTest::mouseClick(child<QPushButton>(dialog.get(), "forgetPrinterButton"), Qt::LeftButton);
        QVERIFY2(!test->toolTip().contains(replaces), qPrintable(test->toolTip()));
    }

    // A printer whose own margin leaves no room for pages on its paper is named as the cause,
    // with the way round it; the box shows the margin as the printer gives it, and «Печать»
    // waits for a margin that leaves room. The command line says the same (--margin).
    void aPrintersMarginThatLeavesNoRoomIsSaidAsThePrinters() {
        constexpr double mm = sheets::kPointsPerMm;
        constexpr sheets::PaperSize kA5{148 * sheets::kPointsPerMm, 210 * sheets::kPointsPerMm};
        const sheets::PrinterPapers offered{
            {{"iso_a5_148x210mm", "A5", kA5, true, 80 * mm},
             {"iso_a4_210x297mm", "A4", sheets::kPaperA4, true, 5 * mm}},
            kA5,
            false,
            true};
        PrintSettingsDialog dialog(
            nullptr, Side::Front, PrintRequest{true, sheets::Binding::Left, {}}, std::nullopt,
            [](const sheets::Progress&) {
                return std::vector<sheets::Printer>{{"office", true, ""}};
            },
            [offered](const std::string&, const sheets::Progress&) { return offered; });
        dialog.show();
        QTRY_VERIFY(!dialog.property("busy").toBool());
        auto* line = dialog.findChild<QLabel*>(QStringLiteral("marginRoomLine"));
        auto* margin = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("marginBox"));
        QPushButton* print = button(&dialog, QStringLiteral("Печать"));
        QVERIFY(line && margin && print);
        // The no-room line names the printer's margin: the origin's line would say it twice.
        QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("marginOriginLine"))->isVisible());

        QCOMPARE(margin->value(), 80.0);
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("Принтер «office» не печатает ближе 80 мм к краю "
                                              "бумаги 148 × 210 мм: места для страниц на листе "
                                              "не остаётся; задайте поля сами («Поля»)."));
        QVERIFY(!print->isEnabled());
        dialog.accept();
        QVERIFY(dialog.isVisible());

        margin->setValue(75);
        QCOMPARE(line->text(), QStringLiteral("Поля 75 мм на каждом краю листа 148 × 210 мм не "
                                              "оставляют места для страниц."));
        QVERIFY(!print->isEnabled());

        margin->setValue(10);
        QVERIFY(!line->isVisible());
        QVERIFY(print->isEnabled());
        QCOMPARE(dialog.settings().options.margin, 10 * mm);
    }
};

QTEST_MAIN(PrintDialogTest)
#include "print_dialog_test.moc"
