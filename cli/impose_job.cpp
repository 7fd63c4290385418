// SPDX-License-Identifier: GPL-3.0-or-later
#include "impose_job.h"

#include <filesystem>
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

PdfJobResult runImposeJob(const Options& options) {
    PdfJobResult result;
    try {
        sheets::SourceDocument source(options.pdf);
        if (std::string note = sheets::repairNote(source); !note.empty()) {
            result.notes.push_back(std::move(note));
        }
        sheets::SheetJob job(layoutWithEveryPage(documentJob(options, source)), source.path(),
                             source.pageCount());
        job.paper = options.paper ? *options.paper : sheets::localePaperSize();
        job.turnBacks = options.turnBacks;
        job.duplex = options.duplex;
        if (options.printer) {
            const sheets::SheetSet set = options.duplex ? sheets::SheetSet::Duplex
                                         : options.side.value_or(Side::Front) == Side::Front
                                             ? sheets::SheetSet::Fronts
                                             : sheets::SheetSet::Backs;
            const int id = sheets::printSheets(job, source, *options.printer, set);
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
