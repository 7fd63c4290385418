// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/printer_chooser.h"

#include <utility>
#include <variant>

#include "desktop/off_thread.h"

namespace listoran::desktop {

// Fills a combo box with printers fetched on a pool thread. The constructor returns before the
// answer, which arrives later through the event loop and leads to show and listed, or to failed
// alone. Items and m_printers share one order, so chosen looks up the current index directly.
PrinterChooser::PrinterChooser(QWidget* parent, PrinterSource printers, std::string wanted,
                               std::function<void()> listed,
                               std::function<void(const sheets::SheetError&)> failed)
    : QComboBox(parent) {
    setObjectName(QStringLiteral("printerBox"));
    setPlaceholderText(QStringLiteral("Поиск принтеров…"));
    setMinimumContentsLength(20);
    askOffThread<std::vector<sheets::Printer>>(
        this,
        [printers = std::move(printers), progress = m_asking.progress()] {
            // Runs on a pool thread and may outlast the box, so it touches only its own captures.
            return printers(progress);
        },
        [this, wanted = std::move(wanted), listed = std::move(listed),
         failed = std::move(failed)](const Answer<std::vector<sheets::Printer>>& answer) {
            if (const auto* error = std::get_if<sheets::SheetError>(&answer)) {
                if (failed) failed(*error);
                return;
            }
            // Must precede listed, whose receiver may call chosen.
            show(std::get<0>(answer), wanted);
            if (listed) listed();
        });
}

PrinterChooser::~PrinterChooser() { m_asking.cancel(); }

void PrinterChooser::show(const std::vector<sheets::Printer>& printers,
                          const std::string& wanted) {
    m_printers = printers;
    int preselected = 0;
    int named = -1;
    for (const sheets::Printer& printer : printers) {
        // count() before addItem is the index this printer will get: with A, B (default) and
        // wanted C, preselected is 1, named 2, and C wins.
        if (printer.isDefault) preselected = count();
        if (!wanted.empty() && printer.name == wanted) named = count();
        addItem(QString::fromStdString(printer.name));
    }
    if (named >= 0) preselected = named;
    setCurrentIndex(printers.empty() ? -1 : preselected);
    m_listed = true;
}

std::optional<sheets::Printer> PrinterChooser::chosen() const {
    const int index = currentIndex();
    // The index is -1 while nothing is selected.
    if (index < 0 || std::size_t(index) >= m_printers.size()) return std::nullopt;
    return m_printers[std::size_t(index)];
}

}  // namespace listoran::desktop
