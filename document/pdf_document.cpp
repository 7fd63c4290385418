// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/pdf_document.h"

#include <filesystem>
#include <mutex>
#include <utility>

#include "sheets/cups_printing.h"
#include "sheets/output_files.h"
#include "sheets/paper_size.h"
#include "sheets/sheet_error.h"
#include "sheets/sheet_job.h"
#include "sheets/source_document.h"

namespace listoran::document {

namespace {

std::vector<std::string> pathNames(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::string> names;
    names.reserve(paths.size());
    for (const auto& path : paths) names.push_back(path.string());
    return names;
}

// The document as qpdf reads it, shared by its sheets, which a preview may outlive the window's
// hold on: qpdf reads objects as they are first asked for, so its calls take turns.
struct SharedSource {
    explicit SharedSource(const std::string& path) : source(path) {}
    sheets::SourceDocument source;
    std::mutex turn;
};

// Turns a rectangle measured in points up from the page's bottom edge into fractions of the page
// measured down from its top: left, top, width, height. On a page of 600 by 800, left 60, right
// 300, top 760 and bottom 400 give 0.1, 0.05, 0.4 and 0.45, so a preview can scale them to any
// size. Both page sides must be above zero.
CellBox boxOf(const sheets::SheetRect& r, const sheets::PaperSize& page) {
    return {r.left / page.width, (page.height - r.top) / page.height,
            (r.right - r.left) / page.width, (r.top - r.bottom) / page.height};
}

sheets::SheetSet setOf(Side side) {
    return side == Side::Front ? sheets::SheetSet::Fronts : sheets::SheetSet::Backs;
}

// One layout of an open document. m_job keeps the layout without the options of a given run:
// preview, save and print each set theirs on a copy, so no call leaves its paper, margin or turn
// behind for the next.
class PdfSheets final : public Sheets {
public:
    // The fields are built in the order they are declared, not the order written here: m_shared
    // first, then the reference into it, then the job that asks that source for its path and page
    // count.
    PdfSheets(std::shared_ptr<SharedSource> shared, const Layout& layout)
        : m_shared(std::move(shared)),
          m_source(m_shared->source),
          m_job(layout, m_source.path(), m_source.pageCount()) {}

    const Layout& layout() const override { return m_job.layout(); }
    std::int32_t documentPages() const override { return m_job.sourcePages(); }
    int sheetCount() const override { return m_job.layout().sheetCount(); }

    // With print settings in the look, the sheet is drawn as it would be printed; without them, as
    // it would be saved. Sides, cells and page size all come from the same job, so the boxes fit
    // the PDF they are laid over.
    PreviewSheet previewSheet(int sheet, const SheetLook& look) const override {
        const sheets::SheetJob job = look.print ? printJob(*look.print) : savedJob(look.binding);
        const std::vector<sheets::ImposedSide> sides = sheets::sheetSides(job, sheet);
        PreviewSheet shown;
        {
            // Held only while the sheet's PDF is made, the one step here that reads the source;
            // the cells and edges below are worked out from the job alone.
            const std::lock_guard lock(m_shared->turn);
            shown.pdf = sheets::sheetDocument(job, m_source, sheet);
        }
        const sheets::PaperSize page = sheets::sheetPage(job);
        // A side with pages shows every cell of its grid, those after its last page blank.
        const auto fill = [&](const sheets::ImposedSide& side, std::vector<Cell>& pages,
                              std::vector<CellBox>& boxes) {
            // A side without pages leaves both lists empty, so the pages and the boxes still match
            // in number.
            if (side.pages.empty()) return;
            for (const sheets::SheetRect& r : sheets::sideCells(job, side.turned)) {
                boxes.push_back(boxOf(r, page));
            }
            // Six pages on a grid of eight cells become eight entries, the last two default ones,
            // so that entry i of the pages belongs to box i.
            pages = side.pages;
            pages.resize(boxes.size());
        };
        fill(sides[0], shown.front, shown.frontCells);
        fill(sides[1], shown.back, shown.backCells);
        shown.backsTurned = sides[1].turned;
        // Over the edges at its sides: the short ones of a wide sheet, the long ones of a tall.
        const bool shortEdge =
            sheets::twoSidedEdge(m_job.layout().job().pagesPerSheet, job.options().binding,
                                 sides[1].turned) == sheets::JobSides::TwoSidedShortEdge;
        // True when the edge turned over stands upright. A wide sheet of 842 by 595 turned over
        // its short edge gives true == true, so it is mirrored; a tall one over its short edge
        // gives true == false, so it is not, and over its long edge false == false, so it is. A
        // square page counts as tall.
        shown.mirrorLeftRight = shortEdge == (page.width > page.height);
        return shown;
    }

    std::vector<std::string> files(const std::string& folder) const override {
        return pathNames(m_job.files(folder));
    }

    std::vector<std::string> existingFiles(const std::string& folder) const override {
        return pathNames(sheets::existingTargets(m_job.files(folder)));
    }

    std::vector<std::string> staleFiles(const std::string& folder) const override {
        return pathNames(m_job.staleBacks(folder));
    }

    // The stale files are looked up again at the moment of removal, so the list may differ from
    // what staleFiles gave earlier.
    std::vector<std::string> removeStaleFiles(const std::string& folder) override {
        return pathNames(sheets::removeFiles(m_job.staleBacks(folder)));
    }

    // Without a side the fronts are counted and the lines are ignored; lines matter only together
    // with a side.
    int blankSheets(std::optional<Side> side,
                    const std::optional<std::vector<int>>& lines) const override {
        if (!side) return m_job.blankSheets(sheets::SheetSet::Fronts);
        return m_job.blankSheets(setOf(*side), lines);
    }

    // The turn is held until the last file is written, so a preview of the same document waits for
    // the save to finish or be cancelled.
    bool save(const std::string& folder, bool replace, sheets::Binding binding,
              const WorkProgress& progress) override {
        const sheets::SheetJob job = savedJob(binding);
        const std::lock_guard lock(m_shared->turn);
        return sheets::unlessCancelled(
            [&] { sheets::writeSheets(job, m_source, folder, replace, progress); });
    }

    std::optional<PrintedSheets> print(Side side, const std::optional<std::vector<int>>& lines,
                                       const PrintSettings& chosen,
                                       const WorkProgress& progress) override {
        const sheets::SheetJob job = printJob(chosen);
        const sheets::SheetOptions& options = job.options();
        const sheets::SheetSet set = options.printedSet(side);
        const std::optional<std::vector<int>> printed = options.printedLines(lines);
        PrintedSheets done;
        // A duplex document holds two sides of each sheet.
        done.sheets = static_cast<int>(job.sides(set, printed).size()) * options.copies;
        // Ten sheets in two copies are 20 sides, times 2 is 40, halved to 20 sheets of paper.
        if (options.duplex) done.sheets /= 2;
        const std::lock_guard lock(m_shared->turn);
        const bool sent = sheets::unlessCancelled([&] {
            done.job = sheets::printSheets(sheets::cupsPrinting(), job, m_source, chosen.printer,
                                           set, printed, progress);
        });
        if (!sent) return std::nullopt;
        return done;
    }

private:
    // Starts from default options, so the copies, margin and turn chosen for a printer never reach
    // saved files; only the locale's paper and the given binding are set.
    sheets::SheetJob savedJob(sheets::Binding binding) const {
        sheets::SheetOptions saved;
        saved.paper = sheets::localePaperSize();
        saved.binding = binding;
        sheets::SheetJob job = m_job;
        job.setOptions(saved);
        return job;
    }

    sheets::SheetJob printJob(const PrintSettings& chosen) const {
        sheets::SheetOptions options = chosen.options;
        // The dialog's turn is the one for backs fed back by hand.
        options.turnBacks = options.backsTurnedByHand();
        sheets::SheetJob job = m_job;
        job.setOptions(options);
        return job;
    }

    // Keeps alive the source that m_source refers to, even after the PdfDocument is gone. It must
    // stay declared above the two fields built from it.
    std::shared_ptr<SharedSource> m_shared;
    sheets::SourceDocument& m_source;
    sheets::SheetJob m_job;
};

class PdfDocument final : public Document {
public:
    // The file is opened here, so a failure leaves no document behind. The orientation is counted
    // once over pages 1 to the last, before any sheets share the source, and later calls just
    // return the answer.
    explicit PdfDocument(const std::string& path)
        : m_shared(std::make_shared<SharedSource>(path)),
          m_source(m_shared->source),
          m_mostPagesLandscape(m_source.mostPagesLandscape(1, m_source.pageCount())) {}

    std::int32_t pageCount() const override { return m_source.pageCount(); }

    bool mostPagesLandscape() const override { return m_mostPagesLandscape; }

    std::vector<std::string> warnings() const override { return sheets::documentNotes(m_source); }

    // Each layout gets the same source and the same mutex, so the file is not opened again and all
    // its sheets take turns with one another.
    std::unique_ptr<Sheets> sheets(const Layout& layout) override {
        return std::make_unique<PdfSheets>(m_shared, layout);
    }

private:
    std::shared_ptr<SharedSource> m_shared;
    sheets::SourceDocument& m_source;
    bool m_mostPagesLandscape;
};

}  // namespace

std::unique_ptr<Document> openPdfDocument(const std::string& path) {
    return std::make_unique<PdfDocument>(path);
}

}  // namespace listoran::document
