// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_module.h"

#include "pdf_document.h"
#include "print_settings_dialog.h"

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

    void testPrinter(QWidget*) override {}

    void showFrontsSent(QWidget*, const FrontsSent&) override {}

private:
    std::optional<PrintSettings> m_last;  // the backs are printed where the fronts were
};

}  // namespace

Module& pdfModule() {
    static PdfModule module;
    return module;
}

}  // namespace listoran::document
