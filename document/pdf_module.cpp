// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/pdf_module.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include "document/pdf_document.h"
#include "document/print_settings_dialog.h"
#include "document/printer_check.h"
#include "document/sheet_preview.h"
#include "document/sheet_renderer.h"
#include "document/stack_move.h"
#include "engine/core/printable_text.h"
#include "sheets/cups_printing.h"

namespace listoran::document {
namespace {

// Remembers the last accepted print settings and the one preview window between calls. The
// settings feed both the next print dialog and the look of the preview, so what is previewed
// follows what was last chosen for printing.
class PdfModule final : public Module {
public:
    std::unique_ptr<Document> open(const std::string& path) override {
        return openPdfDocument(path);
    }

    std::optional<PrintSettings> askPrintSettings(QWidget* parent, Side side,
                                                  const PrintRequest& request) override {
        // The namespace is spelled out because this method's own name hides the free function. The
        // previous settings go in as the dialog's starting values.
        std::optional<PrintSettings> chosen =
            document::askPrintSettings(parent, side, request, m_last);
        // A cancelled dialog leaves the earlier settings in place, so the backs can still follow
        // the fronts.
        if (chosen) m_last = chosen;
        return chosen;
    }

    void testPrinter(QWidget* parent) override {
        const std::optional<sheets::Printer> printer = choosePrinterToTest(
            parent,
            [](const sheets::Progress& progress) { return sheets::listPrinters(progress); });
        // No paper has been chosen on this path, unlike a test started from the print dialog,
        // which passes its own. The settings kept in m_last are not touched.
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
        showStackMove(
            parent, before,
            stackMoveOf(sent.pagesPerSheet, sent.settings.options.binding, sent.settings.tested),
            after);
    }

    // Makes the preview at the first call and again after its window was deleted; otherwise the
    // same one is brought to the front. The reference is good only as long as that window lives.
    SheetPreview& preview(QWidget* parent) override {
        // A deleted window leaves m_preview pointing at nothing valid, and only the QPointer
        // tells, so both are checked before the old pointer is used.
        if (m_preview == nullptr || m_previewWindow.isNull()) {
            m_preview = makeSheetPreview(parent);
            // Finds the widget of the same object; the calls below rely on makeSheetPreview
            // returning something that is also a QWidget.
            m_previewWindow = dynamic_cast<QWidget*>(m_preview);
        }
        m_previewWindow->show();
        m_previewWindow->raise();
        m_previewWindow->activateWindow();
        return *m_preview;
    }

    bool previewDrawingEnded(std::chrono::milliseconds within) override {
        return SheetRenderer::threadsEnded(within);
    }

    // Until a print dialog has been accepted, print is empty and the sheet is previewed as a saved
    // file. Afterwards a copy of the last settings is used, and m_last keeps its own binding.
    SheetLook sheetLook(sheets::Binding binding) const override {
        SheetLook look{m_last, binding};
        // The print dialog starts from the window's binding.
        if (look.print) look.print->options.binding = binding;
        return look;
    }

private:
    std::optional<PrintSettings> m_last;  // the backs are printed where the fronts were
    SheetPreview* m_preview = nullptr;    // owned by its window, a child of the main window
    QPointer<QWidget> m_previewWindow;    // the same window, null once its parent deleted it
};

}  // namespace

// Built at the first call and the same object ever after, so callers share its remembered settings
// and must not delete it.
Module& pdfModule() {
    static PdfModule module;
    return module;
}

}  // namespace listoran::document
