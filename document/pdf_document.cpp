// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_document.h"

#include <filesystem>
#include <utility>

#include "output_files.h"
#include "page_orientation.h"
#include "paper_size.h"
#include "sheet_error.h"
#include "sheet_job.h"
#include "source_document.h"

namespace listoran::document {

namespace {

std::vector<std::string> pathNames(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::string> names;
    names.reserve(paths.size());
    for (const auto& path : paths) names.push_back(path.string());
    return names;
}

sheets::SheetSet setOf(Side side) {
    return side == Side::Front ? sheets::SheetSet::Fronts : sheets::SheetSet::Backs;
}

class PdfSheets final : public Sheets {
public:
    PdfSheets(sheets::SourceDocument& source, const Layout& layout)
        : m_source(source), m_job(layout, source.path(), source.pageCount()) {}

    std::vector<std::string> files(const std::string& folder) const override {
        return pathNames(m_job.files(folder));
    }

    std::vector<std::string> existingFiles(const std::string& folder) const override {
        return pathNames(sheets::existingTargets(m_job.files(folder)));
    }

    std::vector<std::string> staleFiles(const std::string& folder) const override {
        return pathNames(m_job.staleBacks(folder));
    }

    std::vector<std::string> removeStaleFiles(const std::string& folder) override {
        return pathNames(sheets::removeFiles(m_job.staleBacks(folder)));
    }

    int blankSheets(std::optional<Side> side,
                    const std::optional<std::vector<int>>& lines) const override {
        if (!side) return m_job.blankSheets(sheets::SheetSet::Fronts);
        return m_job.blankSheets(setOf(*side), lines);
    }

    bool save(const std::string& folder, bool replace, sheets::Binding binding,
              const WorkProgress& progress) override {
        sheets::SheetJob job = m_job;
        job.paper = sheets::localePaperSize();
        job.binding = bindingOf(binding);
        return sheets::unlessCancelled(
            [&] { sheets::writeSheets(job, m_source, folder, replace, progress); });
    }

    std::optional<PrintedSheets> print(Side side, const std::optional<std::vector<int>>& lines,
                                       const PrintSettings& chosen,
                                       const WorkProgress& progress) override {
        sheets::SheetJob job = m_job;
        job.paper = {chosen.paperWidth, chosen.paperHeight};
        job.turnBacks = chosen.turnBacks;
        job.backsOrder = chosen.backsOrder;
        job.copies = chosen.copies;
        job.binding = bindingOf(chosen.binding);
        job.margin = chosen.margin;
        job.duplex = chosen.duplex && twoSided();
        // A duplexer turns each sheet over the edge the job names: its backs are not turned
        // for a stack fed back by hand.
        if (job.duplex) job.turnBacks = false;
        const sheets::SheetSet set = job.duplex ? sheets::SheetSet::Duplex : setOf(side);
        const std::optional<std::vector<int>> printed = job.duplex ? std::nullopt : lines;
        PrintedSheets done;
        // A duplex document holds two sides of each sheet.
        done.sheets = static_cast<int>(job.sides(set, printed).size()) * job.copies;
        if (job.duplex) done.sheets /= 2;
        const bool sent = sheets::unlessCancelled([&] {
            done.job = sheets::printSheets(job, m_source, chosen.printer, set, printed, progress);
        });
        if (!sent) return std::nullopt;
        return done;
    }

private:
    bool twoSided() const { return m_job.layout().job().twoSided; }
    // One-sided sheets are read as they lie: they have no binding edge to choose.
    sheets::Binding bindingOf(sheets::Binding chosen) const {
        return twoSided() ? chosen : sheets::Binding::Left;
    }

    sheets::SourceDocument& m_source;
    sheets::SheetJob m_job;
};

class PdfDocument final : public Document {
public:
    explicit PdfDocument(const std::string& path)
        : m_source(path),
          m_mostPagesLandscape(
              sheets::mostPagesLandscape(m_source.document(), 1, m_source.pageCount())) {}

    std::int32_t pageCount() const override { return m_source.pageCount(); }

    bool mostPagesLandscape() const override { return m_mostPagesLandscape; }

    std::vector<std::string> warnings() const override { return sheets::documentNotes(m_source); }

    std::unique_ptr<Sheets> sheets(const Layout& layout) override {
        return std::make_unique<PdfSheets>(m_source, layout);
    }

private:
    sheets::SourceDocument m_source;
    bool m_mostPagesLandscape;
};

}  // namespace

std::unique_ptr<Document> openPdfDocument(const std::string& path) {
    return std::make_unique<PdfDocument>(path);
}

}  // namespace listoran::document
