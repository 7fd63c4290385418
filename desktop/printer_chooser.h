// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The box of the printers the print server offers, as the print dialog and the printer test
// show it (object name "printerBox"): it opens empty with «Поиск принтеров…» and asks the server
// off the window's thread, so a server that keeps it waiting keeps no window waiting. Once they
// are listed, the printer named as wanted is chosen, else the default one, else the first.
// A box that goes stops its question as soon as the server next answers.

#include <QComboBox>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/cancel_token.h"
#include "sheets/print_service.h"
#include "sheets/sheet_error.h"

namespace listoran::desktop {

// Asks the print server, off the window's thread; the progress says whether the answer is still
// wanted. Raises sheets::SheetError.
using PrinterSource = std::function<std::vector<sheets::Printer>(const sheets::Progress&)>;

class PrinterChooser : public QComboBox {
public:
    // listed: told on the window's thread once the printers are in the box; failed: told when
    // they could not be listed. wanted: the printer to choose, when it is listed.
    PrinterChooser(QWidget* parent, PrinterSource printers, std::string wanted,
                   std::function<void()> listed,
                   std::function<void(const sheets::SheetError&)> failed);
    ~PrinterChooser() override;

    // The chosen printer as the server listed it; nothing before they are listed or with none.
    std::optional<sheets::Printer> chosen() const;
    bool isListed() const { return m_listed; }

private:
    void show(const std::vector<sheets::Printer>& printers, const std::string& wanted);

    CancelToken m_asking;
    std::vector<sheets::Printer> m_printers;  // as listed, in the box's order
    bool m_listed = false;
};

}  // namespace listoran::desktop
