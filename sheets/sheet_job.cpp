// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/sheet_job.h"

#include <unistd.h>

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/document_layout.h"
#include "engine/core/printable_text.h"
#include "sheets/memory_shortage.h"
#include "sheets/output_files.h"
#include "sheets/pending_file.h"
#include "sheets/sheet_error.h"
#include "sheets/sheet_imposer.h"
#include "sheets/source_document.h"

namespace listoran::sheets {

namespace fs = std::filesystem;

namespace {

const char* setWord(SheetSet set) {
    switch (set) {
        case SheetSet::Fronts:
            return "front";
        case SheetSet::Backs:
            return "back";
        case SheetSet::Duplex:
            return "duplex";
    }
    return "";
}

SheetSettings imposerSettings(const SheetJob& job, SourceDocument& source) {
    const Job& layoutJob = job.layout().job();
    SheetSettings settings{layoutJob.pagesPerSheet, layoutJob.twoSided, job.options()};
    settings.firstPage = layoutJob.firstPage;
    settings.lastPage = layoutJob.lastPage;
    // The document keeps the way its pages stand for each range: the sheets of a job made one
    // at a time, or saved and then printed, do not look at every page again.
    if (settings.options.turnPages) {
        settings.mostLandscape = source.mostPagesLandscape(settings.firstPage, settings.lastPage);
    }
    return settings;
}

// A piece of work that progress stopped, raised as the error it is.
void throwIfCancelled(bool completed) {
    if (!completed) throw SheetError(Failure::Cancelled, "отменено");
}

// How a set is printed: one-sided, or (the duplex document) over the edge its sheets turn on.
JobSides printedSides(const SheetJob& job, SheetSet set) {
    if (set != SheetSet::Duplex) return JobSides::OneSided;
    return twoSidedEdge(job.layout().job().pagesPerSheet, job.options().binding,
                        job.options().turnBacks);
}

// A file that writeSheets makes: its set, its path and the sides it holds. A set without sides
// gets no file.
struct PlannedFile {
    SheetSet set;
    fs::path target;
    std::vector<ImposedSide> sides;
};

std::vector<PlannedFile> plannedFiles(const SheetJob& job, const fs::path& folder) {
    std::vector<PlannedFile> planned;
    for (SheetSet set : job.writtenSets()) {
        planned.push_back({set, folder / (job.name(set) + ".pdf"), job.sides(set)});
    }
    return planned;
}

}  // namespace

SheetJob::SheetJob(Layout layout, std::string source, std::int32_t sourcePages,
                   const SheetOptions& options)
    : m_layout(std::move(layout)), m_source(std::move(source)), m_sourcePages(sourcePages) {
    try {
        checkLayoutInDocument(m_layout, m_sourcePages);
    } catch (const DocumentError& e) {
        throw SheetError(Failure::NotInDocument, e.what());
    }
    setOptions(options);
}

void SheetJob::setOptions(const SheetOptions& options) {
    m_options = options.forSheets(m_layout.job().twoSided);
    m_options.signature = m_layout.job().sheetsPerSignature;
}

std::vector<ImposedSide> SheetJob::sides(SheetSet set,
                                         const std::optional<std::vector<int>>& lines) const {
    const bool turned = set != SheetSet::Fronts && m_options.turnBacks;
    if (set == SheetSet::Duplex) {
        return duplexSides(sides(SheetSet::Fronts),
                           imposedSides(m_layout, Side::Back, turned, m_sourcePages));
    }
    const Side side = set == SheetSet::Fronts ? Side::Front : Side::Back;
    std::vector<ImposedSide> all = imposedSides(m_layout, side, turned, m_sourcePages);
    std::vector<ImposedSide> chosen;
    if (!lines) {
        if (side == Side::Back && m_layout.job().twoSided) {
            // The back list begins with the last sheet's back; a last sheet without one gets a
            // blank back there.
            const auto missing =
                static_cast<std::size_t>(m_layout.sheetCount() - m_layout.lineCount(Side::Back));
            all.insert(all.begin(), missing, ImposedSide{{}, turned});
        }
        chosen = std::move(all);
    } else {
        chosen.reserve(lines->size());
        for (int line : *lines) chosen.push_back(all.at(static_cast<std::size_t>(line)));
    }
    // A printer that takes the stack back as it came meets the first sheet's front first: the
    // backs go the other way round, the blank back of a last sheet without one at the end.
    if (side == Side::Back && m_options.backsOrder == BacksOrder::Same) {
        std::reverse(chosen.begin(), chosen.end());
    }
    return chosen;
}

int SheetJob::blankSheets(SheetSet set, const std::optional<std::vector<int>>& lines) const {
    const auto blank = [this](std::span<const Cell> cells) {
        return std::none_of(cells.begin(), cells.end(), [this](const Cell& cell) {
            return cell && *cell >= 1 && *cell <= m_sourcePages;
        });
    };
    const int sheetCount = m_layout.sheetCount();
    std::vector<bool> blankSheet(static_cast<std::size_t>(sheetCount));
    for (int sheet = 0; sheet < sheetCount; ++sheet) {
        blankSheet[static_cast<std::size_t>(sheet)] =
            blank(m_layout.front(sheet)) && blank(m_layout.back(sheet));
    }
    // The sheet of each line of the set's list: fronts in sheet order, backs last sheet first.
    const int backs = m_layout.lineCount(Side::Back);
    const auto sheetOfLine = [&](int line) {
        return set == SheetSet::Backs ? backs - 1 - line : line;
    };
    if (!lines || set == SheetSet::Duplex) {
        return static_cast<int>(std::count(blankSheet.begin(), blankSheet.end(), true));
    }
    int count = 0;
    for (int line : *lines) {
        const int sheet = sheetOfLine(line);
        if (sheet >= 0 && sheet < sheetCount && blankSheet[static_cast<std::size_t>(sheet)]) {
            ++count;
        }
    }
    return count;
}

std::string SheetJob::name(SheetSet set) const {
    return fs::path(m_source).stem().string() + "-sheets-" + setWord(set);
}

std::vector<SheetSet> SheetJob::writtenSets() const {
    if (m_options.duplex) return {SheetSet::Duplex};
    if (m_layout.job().twoSided) return {SheetSet::Fronts, SheetSet::Backs};
    return {SheetSet::Fronts};
}

std::vector<fs::path> SheetJob::staleBacks(const fs::path& folder) const {
    if (m_layout.job().twoSided || m_options.duplex) return {};
    return existingTargets({folder / (name(SheetSet::Backs) + ".pdf")});
}

std::vector<fs::path> SheetJob::files(const fs::path& folder) const {
    std::vector<fs::path> targets;
    for (const PlannedFile& file : plannedFiles(*this, folder)) {
        if (!file.sides.empty()) targets.push_back(file.target);
    }
    return targets;
}

JobSides twoSidedEdge(std::int32_t pagesPerSheet, Binding binding, bool turnBacks) {
    // A side of one page is an upright sheet, turned like a book's leaf over its long edge,
    // or, bound at the top, over its short one. A side of 2 or 4 pages is a sheet folded
    // across its middle, parallel to its short edges: the halves meet over the short edge.
    const bool longEdge = pagesPerSheet == 2 && binding != Binding::Top;
    return longEdge != turnBacks ? JobSides::TwoSidedLongEdge : JobSides::TwoSidedShortEdge;
}

std::string emptySideNote(Side side, const fs::path& target) {
    return std::string(side == Side::Back ? "оборотные" : "лицевые") +
           " стороны листов пусты: файл " + quotedPath(target) + " не записан";
}

std::vector<ImposedSide> sheetSides(const SheetJob& job, int sheet) {
    const Layout& layout = job.layout();
    if (sheet < 0 || sheet >= layout.sheetCount()) {
        throw std::out_of_range("the layout has no sheet " + std::to_string(sheet));
    }
    const bool turned = job.options().backsTurnedByHand();
    return {imposedSide(layout.front(sheet), false, job.sourcePages()),
            imposedSide(layout.back(sheet), turned, job.sourcePages())};
}

PaperSize sheetPage(const SheetJob& job) {
    const Job& layoutJob = job.layout().job();
    return sheetBox(sheetGrid(layoutJob.pagesPerSheet, layoutJob.twoSided, job.options().binding),
                    job.options().paper);
}

std::vector<SheetRect> sideCells(const SheetJob& job, bool turned) {
    const Job& layoutJob = job.layout().job();
    const SheetGrid grid =
        sheetGrid(layoutJob.pagesPerSheet, layoutJob.twoSided, job.options().binding);
    const PaperSize page = sheetBox(grid, job.options().paper);
    std::vector<SheetRect> cells;
    for (int index = 0; index < grid.cells(); ++index) {
        SheetRect r = cellRect(grid, page, index, job.options().margin);
        if (turned) {
            r = {page.width - r.right, page.height - r.top, page.width - r.left,
                 page.height - r.bottom};
        }
        cells.push_back(r);
    }
    return cells;
}

std::string sheetDocument(const SheetJob& job, SourceDocument& source, int sheet) {
    const std::vector<ImposedSide> sides = sheetSides(job, sheet);
    source.checkUnchanged();
    SheetImposer imposer(source.document(), source.path(), imposerSettings(job, source));
    std::string document;
    throwIfCancelled(imposer.write(sides, document));
    source.checkUnchanged();
    return document;
}

WrittenSheets writeSheets(const SheetJob& job, SourceDocument& source, const fs::path& folder,
                          bool replace, const Progress& progress) {
    std::vector<PlannedFile> planned;
    WrittenSheets result;
    for (PlannedFile& file : plannedFiles(job, folder)) {
        if (file.sides.empty()) {
            // Nothing to print from it: no document.
            result.notes.push_back(
                emptySideNote(file.set == SheetSet::Backs ? Side::Back : Side::Front, file.target));
        } else {
            planned.push_back(std::move(file));
        }
    }
    source.checkUnchanged();
    SheetImposer imposer(source.document(), source.path(), imposerSettings(job, source));
    std::vector<OutputDocument> documents;
    const auto count = static_cast<std::int64_t>(planned.size());
    for (std::int64_t k = 0; k < count; ++k) {
        const PlannedFile& document = planned[static_cast<std::size_t>(k)];
        const Progress share = partOf(progress, k, k + 1, count);
        documents.push_back(
            {document.target, [&imposer, &document, &source, share](PendingFile& file) {
                 throwIfCancelled(imposer.write(document.sides, ::fileno(file.stream()),
                                                file.target().string(), share));
                 // Written over meanwhile, the file may have given pages of either version.
                 source.checkUnchanged();
             }});
    }
    result.files = writeDocuments(documents, source.path(), replace);
    return result;
}

int printSheets(const PrintService& printing, const SheetJob& job, SourceDocument& source,
                const std::string& printer, SheetSet set,
                const std::optional<std::vector<int>>& lines, const Progress& progress) {
    const std::vector<ImposedSide> oneSet = job.sides(set, lines);
    // Each set of backs is already in the order the stack goes back in (last sheet first, or
    // in sheet order), and the sets are alike, so the whole stack in that order is the sets
    // repeated.
    std::vector<ImposedSide> sides;
    const int copies = job.options().copies;
    const auto printed = static_cast<std::int64_t>(oneSet.size()) * std::max(copies, 1);
    if (printed > kMaxPrintedSides) {
        throw SheetError(Failure::TooManySides,
                         "в задании было бы " + std::to_string(printed) +
                             " сторон листов (в комплекте: " + std::to_string(oneSet.size()) +
                             ", комплектов: " + std::to_string(copies) +
                             "), а в одном задании "
                             "программа печатает не больше " +
                             std::to_string(kMaxPrintedSides) +
                             ": уменьшите число копий или напечатайте часть листов");
    }
    sides.reserve(oneSet.size() * static_cast<std::size_t>(std::max(copies, 1)));
    for (int copy = 0; copy < copies; ++copy) {
        sides.insert(sides.end(), oneSet.begin(), oneSet.end());
    }
    if (sides.empty()) {
        throw SheetError(Failure::NothingToPrint,
                         "на этих сторонах листов нет ни одной страницы: печатать нечего");
    }
    source.checkUnchanged();
    SheetImposer imposer(source.document(), source.path(), imposerSettings(job, source));
    // Imposing takes about as long as sending, on a local printer.
    std::string document;
    throwIfCancelled(imposer.write(sides, document, partOf(progress, 0, 1, 2)));
    source.checkUnchanged();
    const PrintJob printJob{job.name(set), job.options().paper, printedSides(job, set)};
    const std::optional<int> id = tellingMemoryShortage("отправить задание на принтер", [&] {
        return printing.printPdf(printer, printJob, document, partOf(progress, 1, 2, 2));
    });
    throwIfCancelled(id.has_value());
    return *id;
}

}  // namespace listoran::sheets
