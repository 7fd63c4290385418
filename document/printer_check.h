// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two-sheet test of how a printer takes back a stack of its printed fronts (see
// manual_duplex.h), as the user goes through it: the printer chosen, the fronts printed, the
// move of the stack shown, the backs printed, the one question asked, and what it found kept
// for the printer (see tested_printers.h).

#include <QString>
#include <optional>

#include "document/print_settings_dialog.h"
#include "sheets/manual_duplex.h"
#include "sheets/paper_size.h"
#include "sheets/print_service.h"

class QWidget;

namespace listoran::document {

// What the test found, as a clause for the user: «стопку лицевых сторон кладите во входной
// лоток напечатанной стороной вверх; оборотные стороны печатаются в том же порядке, что и
// лицевые, с поворотом на 180°».
QString testedPrinterWords(const sheets::ManualDuplex& found);

// A small dialog (object name "PrinterTestChooser") of the printer to test ("printerBox"), the
// default one chosen, listed off the window's thread, with «Проверить» ("TestButton") and
// «Отмена» ("CancelButton"). Nothing when the user cancels. Raises sheets::SheetError when the
// printers cannot be listed.
std::optional<sheets::Printer> choosePrinterToTest(QWidget* parent, PrinterSource printers);

// Runs the test on the printer, on `paper` or, without one, on the printer's default paper.
// The fronts and the backs go as two one-sided jobs, each sent off the window's thread with a
// progress dialog that can cancel it; a letter printed over the "1" makes the test start again
// with the stack put back the other side up. Returns what the test found, kept for the printer,
// or nothing when the user cancelled a step: then what was kept before stays. Raises
// sheets::SheetError when a job cannot be sent.
std::optional<sheets::ManualDuplex> runPrinterTest(QWidget* parent, const sheets::Printer& printer,
                                                   const std::optional<sheets::PaperSize>& paper);

}  // namespace listoran::document
