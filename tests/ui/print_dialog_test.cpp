// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog's own rules, with a printer and its papers handed to it: no print server.

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "document/print_settings_dialog.h"
#include "sheets/paper_size.h"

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

}  // namespace

class PrintDialogTest : public QObject {
    Q_OBJECT

private slots:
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
            false};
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
