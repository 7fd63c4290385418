// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small print dialog of the window's sheets: the printer (the default one preselected), the
// chosen printer's papers (its default preselected), whether the backs are turned by 180°, how
// many sets of the sheets the one job holds, the margin kept free on the sheets' edges (the
// printer's own for the chosen paper, unless changed) and, for two-sided sheets, the binding
// edge and, on a printer that prints both sides, one job for both. It says whether the chosen
// printer was tested for printing the backs by hand and what was found, presets the turning of
// the backs from it, and can test the printer again or forget what was found; with one duplex
// job chosen it says instead that the printer prints the backs itself. The backs take the
// copies and the binding of the fronts they follow: a set of backs fed with another count of
// fronts, or laid out for another edge, would not meet them.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/cancel_token.h"
#include "desktop/printer_chooser.h"
#include "document/document_module.h"
#include "sheets/print_service.h"
#include "sheets/sheet_error.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace listoran::document {

// Asks the print server, off the window's thread; the progress says whether the answer is
// still wanted (see cups_printing.h). Raise sheets::SheetError.
using PrinterSource = desktop::PrinterSource;
using PaperSource =
    std::function<sheets::PrinterPapers(const std::string& printer, const sheets::Progress&)>;
// Runs the printer test on the printer and paper (see printer_check.h): what it found, or nothing
// when the user cancelled it. Raises as printing does.
using PrinterTest = std::function<std::optional<sheets::ManualDuplex>(
    QWidget* parent, const sheets::Printer& printer, const sheets::PaperSize& paper)>;

// The dialog opens at once and asks the print server for its printers, then for the chosen
// printer's papers, on a thread of the pool: a server that keeps it waiting keeps neither the
// window nor the dialog's «Отмена» waiting. While it asks, «Печать» waits for the answer and the
// dialog's "busy" property is true. A listing that fails closes the dialog; its error is then
// error(). «Проверить принтер…» ("testPrinterButton") tests the chosen printer on the chosen
// paper with `test`, «Забыть» ("forgetPrinterButton") forgets what its test found; the line
// "testedPrinterLine" says which it is, or, with the duplex job chosen ("duplexBox"), that the
// printer reports printing both sides, and the two buttons are hidden. The line
// "marginOriginLine" says when the margin box shows the printer's own unprintable edge.
class PrintSettingsDialog : public QDialog {
public:
    // last: what was chosen the time before, if anything.
    PrintSettingsDialog(QWidget* parent, Side side, const PrintRequest& request,
                        const std::optional<PrintSettings>& last, PrinterSource printers,
                        PaperSource papers, PrinterTest test = {});
    ~PrintSettingsDialog() override;

    PrintSettings settings() const;
    void accept() override;
    // Why the dialog closed by itself: the printers could not be listed.
    const std::optional<sheets::SheetError>& error() const { return m_error; }

private:
    // The printers are in their box: the chosen one's papers are asked for.
    void printersListed();
    void askPapers();
    // The chosen printer's papers, or the named ones when it lists none.
    void showPapers(const std::string& printer, const sheets::PrinterPapers& offered);
    void setBusy(bool busy);
    sheets::PaperSize chosenPaper() const;
    // The margin the chosen paper needs on this printer.
    void showPaperMargin();
    // Whether the margin leaves room for pages on the chosen paper; when not, the line under it
    // says why (the printer's margin named as the printer's) and «Печать» waits.
    bool marginLeavesRoom() const;
    void showMarginRoom();
    // The dialog's height, fitted to the lines shown.
    void fitHeight();
    void offerDuplex(bool printerCan);
    // Duplex offered by the printer and chosen: one job, the backs the printer's own work.
    bool duplexChosen() const;
    // The chosen printer as the server listed it.
    std::optional<sheets::Printer> chosenPrinter() const;
    // What its test found, the line that says so, and the backs' turn preset from it.
    void showTested();
    // The line of the test and its buttons, as the duplex choice makes them matter.
    void showTestedLine();
    void testPrinter();
    void forgetPrinter();

    desktop::PrinterChooser* m_printer;
    QComboBox* m_paper;
    QCheckBox* m_turnBacks;
    QSpinBox* m_copies;
    QDoubleSpinBox* m_margin;
    QLabel* m_marginRoom;
    QLabel* m_marginOrigin;
    QComboBox* m_binding;
    QCheckBox* m_duplex;
    QPushButton* m_print;
    QLabel* m_tested;
    QPushButton* m_testPrinter;
    QPushButton* m_forgetPrinter;
    bool m_duplexOffered;  // the sheets could go as one duplex job, if the printer can
    bool m_backsOfFronts;  // the backs of fronts printed before, which they must meet
    std::optional<PrintSettings> m_last;
    PaperSource m_papers;
    PrinterTest m_test;
    sheets::PrinterPapers m_offered;              // by the chosen printer; none while asked
    std::optional<sheets::ManualDuplex> m_found;  // what the chosen printer's test found
    desktop::CancelToken m_asking;  // cancelled when the dialog goes: its paper questions end
    int m_papersAsked = 0;                        // only the answer to the last question is shown
    std::optional<sheets::SheetError> m_error;
    bool m_busy = false;
    bool m_acceptWhenReady = false;
};

// Asks for the settings, with the printers that CUPS offers. Raises sheets::SheetError when
// there is none or the print server cannot say, saying whether the print system or a printer is
// missing.
std::optional<PrintSettings> askPrintSettings(QWidget* parent, Side side,
                                              const PrintRequest& request,
                                              const std::optional<PrintSettings>& last);

}  // namespace listoran::document
