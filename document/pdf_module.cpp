// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_module.h"

#include <QString>

#include "pdf_document.h"
#include "print_settings_dialog.h"
#include "printable_text.h"
#include "printer_test.h"
#include "stack_move.h"

namespace listoran::document {
namespace {

class PdfModule final : public Module {
public:
    std::unique_ptr<Document> open(const std::string& path) override {
        return openPdfDocument(path);
    }

    std::optional<PrintSettings> askPrintSettings(QWidget* parent, Side side,
                                                  const PrintRequest& request) override {
        std::optional<PrintSettings> chosen =
            document::askPrintSettings(parent, side, request, m_last);
        if (chosen) m_last = chosen;
        return chosen;
    }

    void testPrinter(QWidget* parent) override {
        const std::optional<sheets::Printer> printer = choosePrinterToTest(
            parent,
            [](const sheets::Progress& progress) { return sheets::listPrinters(progress); });
        if (printer) runPrinterTest(parent, *printer, std::nullopt);
    }

    void showFrontsSent(QWidget* parent, const FrontsSent& sent) override {
        const QString printer = QString::fromStdString(quotedText(sent.settings.printer));
        const QString before =
            QStringLiteral("Лицевые стороны отправлены на принтер %1: листов — %2.")
                .arg(printer)
                .arg(sent.sheets);
        QString after = QStringLiteral("Когда они напечатаются, выберите «%1».")
                            .arg(QString::fromStdString(sent.backsCommand));
        if (!sent.settings.tested) {
            after += QStringLiteral(
                         "\n\nПринтер %1 не проверен: оборотные стороны напечатаются в обратном "
                         "порядке, начиная с последнего листа. Чтобы узнать, как этот принтер "
                         "принимает стопку обратно, выберите «Документ → Проверить принтер…».")
                         .arg(printer);
        }
        showStackMove(parent, before,
                      stackMoveOf(sent.pagesPerSheet, sent.settings.binding, sent.settings.tested),
                      after);
    }

private:
    std::optional<PrintSettings> m_last;  // the backs are printed where the fronts were
};

}  // namespace

Module& pdfModule() {
    static PdfModule module;
    return module;
}

}  // namespace listoran::document
