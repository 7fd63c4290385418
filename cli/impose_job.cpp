// SPDX-License-Identifier: GPL-3.0-or-later
#include "impose_job.h"

#include <filesystem>
#include <stdexcept>

#include "cups_print.h"
#include "exit_status.h"
#include "layout_output.h"
#include "layout_sides.h"
#include "pdf_pages.h"
#include "pending_file.h"
#include "printable_text.h"
#include "sheet_files.h"
#include "sheet_imposer.h"

namespace listoran::cli {

namespace fs = std::filesystem;

namespace {

std::string printSheets(SheetImposer& imposer, const std::vector<ImposedSide>& sides,
                        const std::string& printer, const std::string& title) {
    if (sides.empty()) {
        throw JobError(kExitBadInput,
                       "на этих сторонах листов нет ни одной страницы: печатать нечего");
    }
    std::string document;
    if (!imposer.write(sides, document)) throw std::logic_error("imposing cancelled");
    try {
        const std::optional<int> id = printPdf(printer, title, document);
        return "задание " + std::to_string(id.value_or(0)) + " отправлено на принтер " +
               quotedText(printer);
    } catch (const PrintError& e) {
        throw JobError(kExitPrintFailed, e.what());
    }
}

}  // namespace

PdfJobResult runImposeJob(const Options& options) {
    const fs::path input = options.pdf;
    PdfSource source(options.pdf);
    const Layout layout = layoutWithEveryPage(documentJob(options, source));
    const PaperSize paper = options.paper ? *options.paper : localePaperSize();
    SheetImposer imposer(source.document(), options.pdf,
                         {options.perSheet, options.twoSided, paper});
    const std::vector<ImposedSide> fronts = imposedSides(layout, Side::Front, false);
    const std::vector<ImposedSide> backs = imposedSides(layout, Side::Back, options.turnBacks);

    PdfJobResult result;
    if (options.printer) {
        const Side side = options.side.value_or(Side::Front);
        const std::string which = options.duplex        ? "duplex"
                                  : side == Side::Front ? "front"
                                                        : "back";
        const std::vector<ImposedSide> sides = options.duplex        ? duplexSides(fronts, backs)
                                               : side == Side::Front ? fronts
                                                                     : backs;
        result.notes.push_back(printSheets(imposer, sides, *options.printer,
                                           sheetsName(input.stem().string(), which)));
        return result;
    }

    SheetFiles files = sheetFiles(imposer, fronts, backs, options.twoSided, options.duplex,
                                  outputFolder(options), input.stem().string());
    result.notes = std::move(files.notes);
    writeDocuments(files.documents, options.force, result);
    return result;
}

}  // namespace listoran::cli
