// SPDX-License-Identifier: GPL-3.0-or-later
#include "printer_test.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <memory>
#include <span>
#include <string>

#include "application_title.h"
#include "background_work.h"
#include "off_thread.h"
#include "printable_text.h"
#include "printer_test_question.h"
#include "printer_test_sheets.h"
#include "sheet_error.h"
#include "sheet_options.h"
#include "stack_move.h"
#include "tested_printers.h"

namespace listoran::document {

namespace {

// Finds out how a printer takes a stack put back for its second side. The chooser dialog lists the
// printers in the background and yields one. The test then prints the fronts, has the user move
// the stack, prints the backs and asks how the sheets came out. An answer that settles the matter
// is stored for that printer and returned; one that does not flips the guessed side and starts
// another round. An empty optional means that the user gave up or had nothing to choose, while a
// failed listing is thrown.
QString quoted(const std::string& name) { return QString::fromStdString(quotedText(name)); }

// Usable before the list has arrived: the "busy" property is true until then, and a press of the
// test button in that time is remembered rather than refused.
class PrinterTestChooser : public QDialog {
public:
    PrinterTestChooser(QWidget* parent, PrinterSource printers)
        : QDialog(parent), m_wanted(std::make_shared<std::atomic<bool>>(true)) {
        setObjectName(QStringLiteral("PrinterTestChooser"));
        setWindowTitle(QStringLiteral("Проверка принтера"));

        auto* about = new QLabel(
            QStringLiteral("На принтере напечатаются два проверочных листа: сначала лицевые "
                           "стороны, затем, когда вы вложите стопку обратно, оборотные. По ним "
                           "программа узнает, в каком порядке и как повёрнутыми печатать "
                           "оборотные стороны на этом принтере."),
            this);
        about->setWordWrap(true);

        m_printer = new QComboBox(this);
        m_printer->setObjectName(QStringLiteral("printerBox"));
        m_printer->setPlaceholderText(QStringLiteral("Поиск принтеров…"));
        m_printer->setMinimumContentsLength(20);

        auto* buttons = new QDialogButtonBox(this);
        m_test = buttons->addButton(QStringLiteral("Проверить"), QDialogButtonBox::AcceptRole);
        m_test->setObjectName(QStringLiteral("TestButton"));
        m_test->setDefault(true);
        QPushButton* cancel =
            buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("CancelButton"));
        // accept is virtual, so this reaches the override below, which can put the acceptance off.
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* form = new QFormLayout(this);
        form->addRow(about);
        form->addRow(QStringLiteral("Принтер:"), m_printer);
        form->addRow(buttons);

        // Until the printers are listed.
        setProperty("busy", true);
        // The listing lambda holds the source and the shared flag but not the dialog, so it can go
        // on after the dialog is gone. Only the answer's handler touches the widgets.
        askOffThread<std::vector<sheets::Printer>>(
            this,
            [printers = std::move(printers), progress = whileWanted(m_wanted)] {
                return printers(progress);
            },
            [this](const Answer<std::vector<sheets::Printer>>& answer) {
                if (const auto* error = std::get_if<sheets::SheetError>(&answer)) {
                    // Kept before the dialog is rejected, so that the caller can tell a failed
                    // listing from a press of Cancel.
                    m_error = *error;
                    reject();
                    return;
                }
                showPrinters(std::get<0>(answer));
            });
    }

    // Tells a listing still running that nobody waits for it; the flag itself lives on in the
    // listing's share.
    ~PrinterTestChooser() override { *m_wanted = false; }

    // The box's rows and m_printers are filled in the same order, so the row is the index. An
    // empty list leaves the row at -1 and gives nothing.
    std::optional<sheets::Printer> chosen() const {
        const int index = m_printer->currentIndex();
        if (index < 0 || std::size_t(index) >= m_printers.size()) return std::nullopt;
        return m_printers[std::size_t(index)];
    }
    const std::optional<sheets::SheetError>& error() const { return m_error; }

    void accept() override {
        // Pressed before the printers are listed: the test starts once they are.
        if (property("busy").toBool()) {
            m_acceptWhenListed = true;
            // One press is enough; Cancel stays enabled, so the user can still leave while the
            // list is awaited.
            m_test->setEnabled(false);
            return;
        }
        QDialog::accept();
    }

private:
    void showPrinters(const std::vector<sheets::Printer>& printers) {
        m_printers = printers;
        int preselected = 0;
        for (const sheets::Printer& printer : printers) {
            // The count before the item is added is the row it will get: for a default printer
            // listed third it is 2. With no default the first row stays preselected; with several
            // the last one wins.
            if (printer.isDefault) preselected = m_printer->count();
            m_printer->addItem(QString::fromStdString(printer.name));
        }
        m_printer->setCurrentIndex(printers.empty() ? -1 : preselected);
        setProperty("busy", false);
        // Completes the press that accept() put off. With no printers this still accepts, and
        // chosen() then returns nothing.
        if (m_acceptWhenListed) QDialog::accept();
    }

    std::shared_ptr<std::atomic<bool>> m_wanted;  // shared with the listing still out
    QComboBox* m_printer;
    QPushButton* m_test;
    std::vector<sheets::Printer> m_printers;
    std::optional<sheets::SheetError> m_error;
    bool m_acceptWhenListed = false;
};

// The printer's default paper, else the locale's; nothing when the user cancelled the question.
std::optional<sheets::PaperSize> defaultPaper(QWidget* parent, const std::string& printer) {
    // The fallback is set first and replaced only when the printer's answer has come through, so a
    // failed request leaves the locale's paper in place.
    sheets::PaperSize paper = sheets::localePaperSize();
    const bool asked = backgroundwork::run(
        parent, QStringLiteral("Запрос бумаги у принтера…"), [&](const sheets::Progress& progress) {
            try {
                paper =
                    sheets::SheetOptions::printerPaper(sheets::printerPapers(printer, progress));
            } catch (const sheets::SheetError& e) {
                // Only a cancellation ends the work with false, which the caller gets as an empty
                // optional; other sheet errors fall through to the locale's paper.
                if (e.failure() == sheets::Failure::Cancelled) return false;
                // A printer that cannot say: printing to it will say what is wrong.
            }
            return progress(1, 1);
        });
    if (!asked) return std::nullopt;
    return paper;
}

// Sends one side of the test sheets as a one-sided job; false when the user cancelled it.
bool sendTestSides(QWidget* parent, const std::string& printer, const sheets::PaperSize& paper,
                   bool fronts) {
    // The print job below reads these bytes through a span, so the string has to live until the
    // run has returned.
    const std::string document = fronts ? printerTestFronts(paper) : printerTestBacks(paper);
    sheets::PrintJob job;
    job.title = fronts ? "Проверка принтера: лицевые" : "Проверка принтера: оборотные";
    job.paper = paper;
    job.sides = sheets::JobSides::OneSided;
    return backgroundwork::run(
        parent,
        fronts ? QStringLiteral("Печатаются лицевые стороны проверочных листов…")
               : QStringLiteral("Печатаются оборотные стороны проверочных листов…"),
        [&](const sheets::Progress& progress) {
            // Stays empty unless printPdf returned a value, so success needs both: the call was
            // not cancelled and something was sent.
            std::optional<int> sent;
            return sheets::unlessCancelled([&] {
                       sent = sheets::printPdf(
                           printer, job, std::span(document.data(), document.size()), progress);
                   }) &&
                   sent.has_value();
        });
}

}  // namespace

// For printed side up, the same order and no turn, the three places read "вверх", "в том же
// порядке, что и лицевые" and "без поворота".
QString testedPrinterWords(const sheets::ManualDuplex& found) {
    return QStringLiteral(
               "стопку лицевых сторон кладите во входной лоток напечатанной стороной %1; "
               "оборотные стороны печатаются %2, %3")
        .arg(found.printedSideUp ? QStringLiteral("вверх") : QStringLiteral("вниз"),
             found.order == sheets::BacksOrder::Same
                 ? QStringLiteral("в том же порядке, что и лицевые")
                 : QStringLiteral("в обратном порядке, начиная с последнего листа"),
             found.turnBacks ? QStringLiteral("с поворотом на 180°")
                             : QStringLiteral("без поворота"));
}

std::optional<sheets::Printer> choosePrinterToTest(QWidget* parent, PrinterSource printers) {
    PrinterTestChooser chooser(parent, std::move(printers));
    const int answer = chooser.exec();
    // Checked before the answer, because a failed listing also rejects the dialog and would
    // otherwise pass for a cancellation.
    if (chooser.error()) throw *chooser.error();
    if (answer != QDialog::Accepted) return std::nullopt;
    return chooser.chosen();
}

std::optional<sheets::ManualDuplex> runPrinterTest(QWidget* parent, const sheets::Printer& printer,
                                                   const std::optional<sheets::PaperSize>& paper) {
    const QString title = applicationTitle();
    const QString name = quoted(printer.name);
    std::optional<sheets::PaperSize> sheetsPaper = paper;
    // The printer is asked for its paper only when the caller has named none.
    if (!sheetsPaper) sheetsPaper = defaultPaper(parent, printer.name);
    if (!sheetsPaper) return std::nullopt;

    // The first guess is the side the printer was found to take before, if it was tested.
    sheets::ManualDuplex tried;
    // Only the side is taken over from the earlier result; the order and the turn keep their
    // initial values.
    if (const auto before = testedPrinter(printer)) tried.printedSideUp = before->printedSideUp;
    // Left only by a return: a cancelled step gives nothing and stores nothing, a learned result
    // is stored and returned. Each further round prints its own fronts, since the sheets of the
    // last one are used up.
    for (;;) {
        if (!sendTestSides(parent, printer.name, *sheetsPaper, true)) return std::nullopt;
        const QString before =
            QStringLiteral(
                "Лицевые стороны двух проверочных листов, «1» и «2», отправлены на "
                "принтер %1. Дождитесь, пока напечатаются оба, и не меняйте порядок "
                "листов в стопке.")
                .arg(name);
        const QString after = QStringLiteral("Затем нажмите «Напечатать обороты».");
        if (!showStackMove(parent, before, testStackMove(tried.printedSideUp), after,
                           QStringLiteral("Напечатать обороты"))) {
            return std::nullopt;
        }
        if (!sendTestSides(parent, printer.name, *sheetsPaper, false)) return std::nullopt;
        const std::optional<sheets::TestAnswer> answer =
            askPrinterTestAnswer(parent, QString::fromStdString(printable(printer.name)));
        if (!answer) return std::nullopt;
        // Both the guess and the answer are needed: what the user saw has a meaning only together
        // with the side the stack was laid on.
        if (const std::optional<sheets::ManualDuplex> learned =
                sheets::learnedFrom(tried, *answer)) {
            keepTestedPrinter(printer, *learned);
            QMessageBox::information(
                parent, title,
                QStringLiteral("Принтер %1 проверен: %2.").arg(name, testedPrinterWords(*learned)));
            return learned;
        }
        // Switched before the message is built, so that the message names the side for the next
        // round: after a try with the printed side up it says "вниз".
        tried = sheets::otherSideUp(tried);
        QMessageBox::information(
            parent, title,
            QStringLiteral("Буква напечатана поверх «1»: стопка легла во входной лоток не той "
                           "стороной, и принтер печатал на уже напечатанной. Проверка начнётся "
                           "заново на двух новых листах; на этот раз положите стопку "
                           "напечатанной стороной %1.")
                .arg(tried.printedSideUp ? QStringLiteral("вверх") : QStringLiteral("вниз")));
    }
}

}  // namespace listoran::document
