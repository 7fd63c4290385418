// SPDX-License-Identifier: GPL-3.0-or-later
#include "impose_job.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "cups_print.h"
#include "exit_status.h"
#include "layout_output.h"
#include "layout_sides.h"
#include "pdf_pages.h"
#include "pending_file.h"
#include "printable_text.h"
#include "sheet_imposer.h"

namespace listoran::cli {

namespace fs = std::filesystem;

namespace {

// Without a progress callback nothing cancels a document.
void writeSheets(SheetImposer& imposer, const std::vector<ImposedSide>& sides, PendingFile& file) {
    if (!imposer.write(sides, ::fileno(file.stream()), file.target().string())) {
        throw std::logic_error("imposing cancelled without a canceller");
    }
}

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
    const std::string name = input.stem().string() + "-sheets-";

    PdfJobResult result;
    if (options.printer) {
        const Side side = options.side.value_or(Side::Front);
        const std::string which = options.duplex        ? "duplex"
                                  : side == Side::Front ? "front"
                                                        : "back";
        const std::vector<ImposedSide> sides = options.duplex        ? duplexSides(fronts, backs)
                                               : side == Side::Front ? fronts
                                                                     : backs;
        result.notes.push_back(printSheets(imposer, sides, *options.printer, name + which));
        return result;
    }

    const fs::path folder = outputFolder(options);
    std::vector<OutputDocument> documents;
    if (options.duplex) {
        const fs::path target = folder / (name + "duplex.pdf");
        // Two-sided, a job with pages has a front; the refusal leaves none without one.
        const std::vector<ImposedSide> sides = duplexSides(fronts, backs);
        if (sides.empty()) {
            result.notes.push_back(emptySideNote(Side::Front, target));
        } else {
            documents.push_back(
                {target, [&, sides](PendingFile& file) { writeSheets(imposer, sides, file); }});
        }
    } else {
        std::vector<std::pair<Side, const std::vector<ImposedSide>*>> lists{{Side::Front, &fronts}};
        if (options.twoSided) lists.emplace_back(Side::Back, &backs);
        for (const auto& [side, sides] : lists) {
            const fs::path target =
                folder / (name + (side == Side::Front ? "front.pdf" : "back.pdf"));
            if (sides->empty()) {
                result.notes.push_back(emptySideNote(side, target));
                continue;
            }
            documents.push_back({target, [&imposer, sides](PendingFile& file) {
                                     writeSheets(imposer, *sides, file);
                                 }});
        }
    }
    writeDocuments(documents, options.force, result);
    return result;
}

}  // namespace listoran::cli
