// SPDX-License-Identifier: GPL-3.0-or-later
#include "impose_job.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "exit_status.h"
#include "layout_output.h"
#include "paper_size.h"
#include "printable_text.h"
#include "sheet_job.h"
#include "source_document.h"

namespace listoran::cli {

namespace fs = std::filesystem;

namespace {

// The blank pages that padding put after the last page.
int addedBlankPages(const Layout& layout) {
    int blanks = 0;
    for (Side side : {Side::Front, Side::Back}) {
        for (int i = 0; i < layout.lineCount(side); ++i) {
            for (const Cell& cell : layout.line(side, i)) blanks += cell ? 0 : 1;
        }
    }
    return blanks;
}

}  // namespace

PdfJobResult runImposeJob(const Options& options, const sheets::PrintService& printing) {
    PdfJobResult result;
    try {
        result.source = std::make_shared<sheets::SourceDocument>(options.pdf);
        sheets::SourceDocument& source = *result.source;
        noteDocument(source, result);
        sheets::SheetJob job(layoutWithEveryPage(documentJob(options, source)), source.path(),
                             source.pageCount());
        if (const int blanks = addedBlankPages(job.layout()); blanks > 0) {
            result.notes.push_back("листы дополнены до целых пустыми страницами после страницы " +
                                   std::to_string(job.layout().job().lastPage) + ": " +
                                   std::to_string(blanks));
        }
        sheets::SheetOptions sheet;
        sheet.paper = options.paper ? *options.paper : sheets::localePaperSize();
        sheet.turnBacks = options.turnBacks;
        sheet.backsOrder = options.backsOrder;
        sheet.duplex = options.duplex;
        sheet.binding = options.binding;
        sheet.turnPages = options.turnPages;
        sheet.margin = options.margin.value_or(0);
        if (options.printer) {
            // The paper in the printer unless another is asked for; the locale's when the
            // printer does not say. The margin is what the printer cannot print on that
            // paper, unless another is asked for.
            if (!options.paper || !options.margin) {
                const sheets::PrinterPapers offered = printing.printerPapers(*options.printer, {});
                if (!options.paper && offered.defaultPaper) sheet.paper = *offered.defaultPaper;
                if (!options.margin) {
                    sheet.margin = sheets::SheetOptions::printerMargin(offered, sheet.paper);
                }
            }
            sheet.copies = options.copies;
            job.setOptions(sheet);
            const sheets::SheetSet set =
                job.options().printedSet(options.side.value_or(Side::Front));
            const int id = sheets::printSheets(printing, job, source, *options.printer, set);
            result.notes.push_back("задание " + std::to_string(id) + " отправлено на принтер " +
                                   quotedText(*options.printer));
            return result;
        }
        job.setOptions(sheet);
        sheets::WrittenSheets written =
            sheets::writeSheets(job, source, outputFolder(options), options.force);
        result.notes.insert(result.notes.end(), written.notes.begin(), written.notes.end());
        for (const fs::path& path : written.files) result.written.push_back(path.string());
    } catch (const sheets::SheetError& e) {
        throw jobError(e);
    }
    return result;
}

}  // namespace listoran::cli
