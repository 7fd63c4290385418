// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pdf_job.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "cli/exit_status.h"
#include "cli/layout_output.h"
#include "engine/core/pages_word.h"
#include "engine/core/printable_text.h"
#include "sheets/output_files.h"
#include "sheets/pending_file.h"
#include "sheets/sheet_job.h"
#include "sheets/source_document.h"

namespace listoran::cli {

namespace fs = std::filesystem;

namespace {

// Turns one PDF into a front document and, for two-sided jobs, a back one. runPdfJob opens the
// source first, because documentJob needs its page count to fix the range; the resulting layout
// then decides which pages each side lists. Each side that has pages becomes a callback, and
// writeDocuments gets them all together. A SheetError raised on the way leaves as the error that
// jobError makes of it.
[[noreturn]] void badInput(const std::string& message) { throw JobError(kExitBadInput, message); }

}  // namespace

fs::path outputFolder(const Options& options) {
    // For a bare name such as "book.pdf" the parent path is empty, and joining a file name to it
    // gives a path in the current directory.
    if (!options.outDir) return fs::path(options.pdf).parent_path();
    const fs::path folder = *options.outDir;
    try {
        sheets::checkFolder(folder);
    } catch (const sheets::SheetError& e) {
        throw jobError(e);
    }
    return folder;
}

void noteDocument(const sheets::SourceDocument& source, PdfJobResult& result) {
    for (std::string& note : sheets::documentNotes(source)) result.notes.push_back(std::move(note));
}

Job documentJob(const Options& options, const sheets::SourceDocument& source) {
    const fs::path input = options.pdf;
    const std::int32_t count = source.pageCount();
    if (count == 0) badInput("в документе " + quotedPath(input) + " нет страниц");
    // The limit applies only when no range is given: a longer document is still accepted with
    // explicit pages.
    if (!options.first && count > kMaxPage) {
        badInput("в документе " + quotedPath(input) + " " + pagesWord(count) + ", больше " +
                 std::to_string(kMaxPage) + ": укажите первую и последнюю страницы");
    }
    const std::int32_t first = options.first.value_or(1);
    const std::int32_t last = options.last.value_or(count);
    // With 10 pages and no range the job covers 1 to 10; a given last page of 12 is refused here.
    if (last > count) {
        badInput("страницы " + std::to_string(last) + " нет в документе " + quotedPath(input) +
                 ": в нём " + pagesWord(count));
    }
    Job job{first, last, options.perSheet, options.twoSided};
    // Two-sided sheets are whole unless asked otherwise.
    job.padToSheet = options.pad.value_or(options.action == Action::Impose && options.twoSided);
    job.sheetsPerSignature = options.sheet.signature;
    return job;
}

PdfJobResult runPdfJob(const Options& options) {
    const fs::path input = options.pdf;
    PdfJobResult result;
    try {
        result.source = std::make_shared<sheets::SourceDocument>(options.pdf);
        sheets::SourceDocument& source = *result.source;
        noteDocument(source, result);
        // Comes before the output folder is looked at and before writeDocuments, so a job refused
        // here has written nothing.
        const Layout layout = layoutWithEveryPage(documentJob(options, source));

        const fs::path folder = outputFolder(options);
        // Only the last extension is dropped: "a.b.pdf" gives "a.b-front.pdf".
        const std::string name = input.stem().string();
        std::vector<std::pair<fs::path, Side>> sides{{folder / (name + "-front.pdf"), Side::Front}};
        if (options.twoSided) sides.emplace_back(folder / (name + "-back.pdf"), Side::Back);
        // A side without pages gets no document: there would be nothing to print from it.
        std::vector<sheets::OutputDocument> documents;
        for (const auto& [target, side] : sides) {
            if (layout.lineCount(side) == 0) {
                result.notes.push_back(sheets::emptySideNote(side, target));
                continue;
            }
            // The callback runs after this loop has ended, so it keeps its own copies of target
            // and side. The layout and the source are captured by reference, which holds because
            // writeDocuments is called before this function returns.
            documents.push_back({target, [&, target, side](sheets::PendingFile& file) {
                                     source.writePages(listedPages(layout, side), file.stream(),
                                                       target.string());
                                 }});
        }
        for (const fs::path& path :
             sheets::writeDocuments(documents, source.path(), options.force)) {
            result.written.push_back(path.string());
        }
    } catch (const sheets::SheetError& e) {
        // Only SheetError is converted; a JobError from documentJob or outputFolder passes through
        // with its own message.
        throw jobError(e);
    }
    return result;
}

}  // namespace listoran::cli
