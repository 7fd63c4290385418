// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small print dialog of the window's sheets: the printer (the default one preselected),
// the paper (the locale's by default) and whether the backs are turned by 180°. One copy
// always: copies of a job whose backs are fed by hand would not come back in order.

#include <QDialog>
#include <optional>

#include "document_module.h"

class QCheckBox;
class QComboBox;

namespace listoran::document {

class PrintSettingsDialog : public QDialog {
public:
    // printers: the names to offer; last: what was chosen the time before, if anything.
    PrintSettingsDialog(QWidget* parent, Side side, const QStringList& printers,
                        const QString& defaultPrinter, const std::optional<PrintSettings>& last);

    PrintSettings settings() const;

private:
    QComboBox* m_printer;
    QComboBox* m_paper;
    QCheckBox* m_turnBacks;
};

// Asks with the printers that CUPS offers. Raises sheets::SheetError when there is none, saying
// whether the print system or a printer is missing.
std::optional<PrintSettings> askPrintSettings(QWidget* parent, Side side,
                                              const std::optional<PrintSettings>& last);

}  // namespace listoran::document
