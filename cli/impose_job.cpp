// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/impose_job.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "cli/exit_status.h"
#include "cli/layout_output.h"
#include "engine/core/printable_text.h"
#include "sheets/paper_size.h"
#include "sheets/sheet_job.h"
#include "sheets/source_document.h"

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

// One duplex job goes only to a printer that says it prints both sides, as in the window: one
// that says it prints one side would lay the backs on sheets of their own. A queue that passes
// jobs on unread says nothing either way: the job goes, with a warning.
void checkDuplexPrinter(const std::string& printer, const sheets::PrinterPapers& offered,
                        PdfJobResult& result) {
    if (offered.twoSided) return;
    if (offered.sidesReported) {
        throw JobError(kExitBadInput,
                       "принтер " + quotedText(printer) +
                           " не печатает на обеих сторонах листа (дуплекс): уберите --duplex и "
                           "напечатайте лицевые стороны с --side front, а оборотные вторым "
                           "заданием с --side back");
    }
    result.notes.push_back("принтер " + quotedText(printer) +
                           " не сообщает, печатает ли он на обеих сторонах листа: если он "
                           "печатает только на одной, оборотные стороны выйдут на отдельных "
                           "листах; тогда напечатайте лицевые стороны с --side front, а "
                           "оборотные вторым заданием с --side back");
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
        // The printer is asked for its paper and margin only when they are not given, and
        // whether it prints both sides for a duplex job.
        std::optional<sheets::PrinterPapers> offered;
        if (options.printer && (!options.paper || !options.margin || options.sheet.duplex)) {
            offered = printing.printerPapers(*options.printer, {});
        }
        if (options.printer && options.sheet.duplex) {
            checkDuplexPrinter(*options.printer, *offered, result);
        }
        job.setOptions(sheetOptions(options, offered));
        if (options.printer) {
            const sheets::SheetSet set =
                job.options().printedSet(options.side.value_or(Side::Front));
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
