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

// The margin that the printer cannot print on `paper`, as it gives it for that paper; none
// when it does not offer the paper.
double unprintableMargin(const sheets::PrinterPapers& offered, const sheets::PaperSize& paper) {
    for (const sheets::PrinterPaper& known : offered.papers) {
        if (sheets::samePaper(known.size, paper) ||
            sheets::samePaper(known.size, {paper.height, paper.width})) {
            return known.unprintableMargin;
        }
    }
    return 0;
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
        job.paper = options.paper ? *options.paper : sheets::localePaperSize();
        job.turnBacks = options.turnBacks;
        job.backsOrder = options.backsOrder;
        job.duplex = options.duplex;
        job.binding = options.binding;
        job.turnPages = options.turnPages;
        job.margin = options.margin.value_or(0);
        if (options.printer) {
            // The paper in the printer unless another is asked for; the locale's when the
            // printer does not say. The margin is what the printer cannot print on that
            // paper, unless another is asked for.
            if (!options.paper || !options.margin) {
                const sheets::PrinterPapers offered = printing.printerPapers(*options.printer, {});
                if (!options.paper && offered.defaultPaper) job.paper = *offered.defaultPaper;
                if (!options.margin) job.margin = unprintableMargin(offered, job.paper);
            }
            job.copies = options.copies;
            const sheets::SheetSet set = options.duplex ? sheets::SheetSet::Duplex
                                         : options.side.value_or(Side::Front) == Side::Front
                                             ? sheets::SheetSet::Fronts
                                             : sheets::SheetSet::Backs;
            const int id = sheets::printSheets(printing, job, source, *options.printer, set);
            result.notes.push_back("задание " + std::to_string(id) + " отправлено на принтер " +
                                   quotedText(*options.printer));
            return result;
        }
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
