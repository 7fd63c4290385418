// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small print dialog of the window's sheets: the printer (the default one preselected), the
// chosen printer's papers (its default preselected), whether the backs are turned by 180° and
// how many sets of the sheets the one job holds. The backs take the copies of the fronts they
// follow: a set of backs fed with another count of fronts would not meet them.

#include <QDialog>
#include <functional>
#include <optional>

#include "cups_printing.h"
#include "document_module.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace listoran::document {

// A printer's papers by its name; none when it does not say.
using PaperSource = std::function<sheets::PrinterPapers(const std::string& printer)>;

class PrintSettingsDialog : public QDialog {
public:
    // printers: the names to offer; last: what was chosen the time before, if anything.
    PrintSettingsDialog(QWidget* parent, Side side, const QStringList& printers,
                        const QString& defaultPrinter, const std::optional<PrintSettings>& last,
                        PaperSource papers);

    PrintSettings settings() const;

private:
    // The chosen printer's papers, or the named ones when it lists none.
    void fillPapers();

    QComboBox* m_printer;
    QComboBox* m_paper;
    QCheckBox* m_turnBacks;
    QSpinBox* m_copies;
    std::optional<PrintSettings> m_last;
    PaperSource m_papers;
};

// Asks with the printers that CUPS offers. Raises sheets::SheetError when there is none, saying
// whether the print system or a printer is missing.
std::optional<PrintSettings> askPrintSettings(QWidget* parent, Side side,
                                              const std::optional<PrintSettings>& last);

}  // namespace listoran::document
