// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/printer_check.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <span>
#include <string>

#include "desktop/application_title.h"
#include "desktop/background_work.h"
#include "desktop/printer_chooser.h"
#include "document/printer_check_question.h"
#include "document/printer_check_sheets.h"
#include "document/stack_move.h"
#include "document/tested_printers.h"
#include "engine/core/printable_text.h"
#include "sheets/cups_printing.h"
#include "sheets/sheet_error.h"
#include "sheets/sheet_options.h"

namespace listoran::document {

namespace {

// Takes the user through the two-sheet printer test. choosePrinterToTest() picks the printer in a
// modal dialog; runPrinterTest() then sends the fronts, shows how to move the stack, sends the
// backs, asks what came out and keeps what follows from the answer. The paper query and both print
// jobs go through runInBackground(). A cancelled step comes back as false or an empty optional and
// ends the run with nothing new kept. Only the guess about which side up the stack goes is carried
// from one round to the next.
QString quoted(const std::string& name) { return QString::fromStdString(quotedText(name)); }

// Closes in one of three ways: accepted, rejected by the user, or rejected because the listing
// failed. The last two give the same result code, so the caller has to look at error() first.
class PrinterTestChooser : public QDialog {
public:
    PrinterTestChooser(QWidget* parent, PrinterSource printers) : QDialog(parent) {
        setObjectName(QStringLiteral("PrinterTestChooser"));
        setWindowTitle(QStringLiteral("Проверка принтера"));

        auto* about = new QLabel(
            QStringLiteral("На принтере напечатаются два проверочных листа: сначала лицевые "
                           "стороны, затем, когда вы вложите стопку обратно, оборотные. По ним "
                           "программа узнает, в каком порядке и как повёрнутыми печатать "
                           "оборотные стороны на этом принтере."),
            this);
        about->setWordWrap(true);

        m_replaces = new QLabel(this);
        m_replaces->setObjectName(QStringLiteral("replacesLine"));
        m_replaces->setWordWrap(true);
        m_replaces->setVisible(false);

        auto* buttons = new QDialogButtonBox(this);
        m_test = buttons->addButton(QStringLiteral("Проверить"), QDialogButtonBox::AcceptRole);
        m_test->setObjectName(QStringLiteral("TestButton"));
        m_test->setDefault(true);
        QPushButton* cancel =
            buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("CancelButton"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        // Until the printers are listed.
        setProperty("busy", true);
        // The first callback reads m_printer, which is assigned only when this constructor call
        // returns, so it must not run from inside the call. m_replaces has to exist by then too.
        m_printer = new desktop::PrinterChooser(
            this, std::move(printers), {},
            [this] {
                setProperty("busy", false);
                showReplaces();
                // Connected only now, so index changes before the listing is reported look nothing
                // up; the call above covers the printer already selected.
                connect(m_printer, &QComboBox::currentIndexChanged, this,
                        [this] { showReplaces(); });
                // The base class directly: the press was taken earlier, and the override would
                // only ask again whether the list is there.
                if (m_acceptWhenListed) QDialog::accept();
            },
            [this](const sheets::SheetError& error) {
                // Kept rather than thrown here, since an exception must not pass through Qt's
                // event loop; choosePrinterToTest() throws it after exec().
                m_error = error;
                reject();
            });

        auto* form = new QFormLayout(this);
        form->addRow(about);
        form->addRow(QStringLiteral("Принтер:"), m_printer);
        form->addRow(m_replaces);
        form->addRow(buttons);
    }

    std::optional<sheets::Printer> chosen() const { return m_printer->chosen(); }
    const std::optional<sheets::SheetError>& error() const { return m_error; }

    void accept() override {
        // Pressed before the printers are listed: the test starts once they are.
        if (!m_printer->isListed()) {
            // The listing callback finishes this press. The disabled button shows that it was
            // taken, while «Отмена» still works.
            m_acceptWhenListed = true;
            m_test->setEnabled(false);
            return;
        }
        QDialog::accept();
    }

private:
    // A tested printer's kept answer goes once the new test finds one: said before it prints.
    void showReplaces() {
        const std::optional<sheets::Printer> printer = chosen();
        // No chosen printer counts as untested, so the line is hidden and printer->name below is
        // read only when there is one.
        const bool tested = printer && testedPrinter(*printer).has_value();
        m_replaces->setVisible(tested);
        if (tested) {
            m_replaces->setText(
                QStringLiteral("Принтер %1 уже проверен: новый ответ заменит сохранённый.")
                    .arg(quoted(printer->name)));
        }
    }

    desktop::PrinterChooser* m_printer;
    QLabel* m_replaces;
    QPushButton* m_test;
    std::optional<sheets::SheetError> m_error;
    // Needs no reset: once the listing ends, the dialog closes, accepted on success and rejected
    // on failure.
    bool m_acceptWhenListed = false;
};

// The printer's default paper, else the locale's; nothing when the user cancelled the question.
std::optional<sheets::PaperSize> defaultPaper(QWidget* parent, const std::string& printer) {
    // Set before asking: when the query throws, the assignment below does not happen and this size
    // stands.
    sheets::PaperSize paper = sheets::localePaperSize();
    // The work writes to `paper` by reference, so this relies on runInBackground() returning only
    // after the work has ended.
    const bool asked = desktop::runInBackground(
        parent, QStringLiteral("Запрос бумаги у принтера…"), [&](const sheets::Progress& progress) {
            try {
                paper =
                    sheets::SheetOptions::printerPaper(sheets::printerPapers(printer, progress));
            } catch (const sheets::SheetError& e) {
                if (e.failure() == sheets::Failure::Cancelled) return false;
                // A printer that cannot say: printing to it will say what is wrong.
            }
            // A false here means that the answer is no longer wanted: the query then counts as
            // cancelled even though a paper was found.
            return progress(1, 1);
        });
    if (!asked) return std::nullopt;
    return paper;
}

// Sends one side of the test sheets as a one-sided job; false when the user cancelled it.
bool sendTestSides(QWidget* parent, const std::string& printer, const sheets::PaperSize& paper,
                   bool fronts) {
    // Built before the background work and held in this frame, because the span given to
    // printPdf() only points into it.
    const std::string document = fronts ? printerTestFronts(paper) : printerTestBacks(paper);
    sheets::PrintJob job;
    job.title = fronts ? "Проверка принтера: лицевые" : "Проверка принтера: оборотные";
    job.paper = paper;
    // The two pages must land on two sheets. Sent two-sided, "1" and "2" could share one sheet and
    // there would be no stack to put back.
    job.sides = sheets::JobSides::OneSided;
    return desktop::runInBackground(
        parent,
        fronts ? QStringLiteral("Печатаются лицевые стороны проверочных листов…")
               : QStringLiteral("Печатаются оборотные стороны проверочных листов…"),
        [&](const sheets::Progress& progress) {
            std::optional<int> sent;
            // True needs both: the sending was not cancelled, and printPdf() returned a value.
            return sheets::unlessCancelled([&] {
                       sent = sheets::printPdf(
                           printer, job, std::span(document.data(), document.size()), progress);
                   }) &&
                   sent.has_value();
        });
}

}  // namespace

// Gives a clause without a capital or a full stop, for use inside a sentence. For example,
// printedSideUp true, order Same and turnBacks false give «вверх», «в том же порядке, что и
// лицевые» and «без поворота».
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
    // Checked before the answer, as a failed listing also ends in a rejection and would otherwise
    // pass for the user's cancel.
    if (chooser.error()) throw *chooser.error();
    if (answer != QDialog::Accepted) return std::nullopt;
    return chooser.chosen();
}

std::optional<sheets::ManualDuplex> runPrinterTest(QWidget* parent, const sheets::Printer& printer,
                                                   const std::optional<sheets::PaperSize>& paper) {
    const QString title = applicationTitle();
    const QString name = quoted(printer.name);
    std::optional<sheets::PaperSize> sheetsPaper = paper;
    // Settled once, before the loop, so that the fronts and backs of each round are laid out for
    // the same paper.
    if (!sheetsPaper) sheetsPaper = defaultPaper(parent, printer.name);
    if (!sheetsPaper) return std::nullopt;

    // The first guess is the side the printer was found to take before, if it was tested.
    sheets::ManualDuplex tried;
    // Only the side is taken over from the kept answer. The test's own pages depend on the paper
    // alone, not on a kept order or turn.
    const std::optional<sheets::ManualDuplex> kept = testedPrinter(printer);
    if (kept) tried.printedSideUp = kept->printedSideUp;
    for (;;) {
        // Each round prints new fronts, since the sheets of a failed round already carry a letter
        // over the "1".
        if (!sendTestSides(parent, printer.name, *sheetsPaper, true)) return std::nullopt;
        QString before = QStringLiteral(
                             "Лицевые стороны двух проверочных листов, «1» и «2», отправлены на "
                             "принтер %1. Дождитесь, пока напечатаются оба, и не меняйте порядок "
                             "листов в стопке.")
                             .arg(name);
        if (kept) {
            before += QStringLiteral(
                " Принтер уже проверен: ответ этой проверки заменит сохранённый, а если её "
                "прервать, сохранённый останется.");
        }
        const QString after = QStringLiteral("Затем нажмите «Напечатать обороты».");
        // Holds the backs until the user confirms that the stack is in the tray. Cancelling here
        // leaves the fronts printed and the kept answer untouched.
        if (!showStackMove(parent, before, testStackMove(tried.printedSideUp), after,
                           QStringLiteral("Напечатать обороты"))) {
            return std::nullopt;
        }
        if (!sendTestSides(parent, printer.name, *sheetsPaper, false)) return std::nullopt;
        // The question puts its own «» around the name, so it gets the plain printable one instead
        // of `name`.
        const std::optional<sheets::TestAnswer> answer =
            askPrinterTestAnswer(parent, QString::fromStdString(printable(printer.name)));
        if (!answer) return std::nullopt;
        // Nothing is learned when the letter went over the "1"; control then falls through to the
        // next round.
        if (const std::optional<sheets::ManualDuplex> learned =
                sheets::learnedFrom(tried, *answer)) {
            // Both texts go into one arg() call: with chained calls, a "%2" within the printer's
            // name would be taken for a placeholder.
            const QString done =
                QStringLiteral("Принтер %1 проверен: %2.").arg(name, testedPrinterWords(*learned));
            // A value here means failure: it is the reason the answer could not be saved. The
            // answer is returned either way.
            if (const std::optional<std::string> notKept = keepTestedPrinter(printer, *learned)) {
                QMessageBox::warning(
                    parent, title,
                    done + QStringLiteral(" Но ответ не сохранён (%1): он действует до выхода "
                                          "из программы, а при следующем запуске этот принтер "
                                          "снова будет считаться непроверенным.")
                               .arg(QString::fromStdString(*notKept)));
            } else {
                QMessageBox::information(parent, title, done);
            }
            return learned;
        }
        // Flipped before the message, which thus names the side for the coming round: after a try
        // with the printed side down it says «вверх». The number of rounds has no limit;
        // cancelling a step ends them.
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
