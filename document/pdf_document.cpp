// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_document.h"

#include <filesystem>
#include <stdexcept>

#include "cups_print.h"
#include "document_pages.h"
#include "layout_sides.h"
#include "paper_size.h"
#include "pdf_job.h"
#include "pdf_pages.h"
#include "sheet_files.h"
#include "sheet_imposer.h"

namespace listoran::document {

namespace fs = std::filesystem;
using cli::ImposedSide;

namespace {

// Part of a piece of work as a share of the whole: [from, to) of `total`.
WorkProgress share(const WorkProgress& whole, std::int64_t from, std::int64_t to,
                   std::int64_t total) {
    if (!whole) return {};
    return [=](std::int64_t done, std::int64_t of) {
        return whole(from + (of > 0 ? done * (to - from) / of : 0), total);
    };
}

class PdfDocument final : public Document {
public:
    explicit PdfDocument(const std::string& path) : m_path(path), m_source(path) {}

    std::int32_t pageCount() const override { return m_source.pageCount(); }

    std::vector<std::string> sheetFiles(const Layout& layout, const std::string& folder) override {
        std::vector<std::string> names;
        for (const fs::path& target :
             cli::sheetTargets(sides(layout, Side::Front, false), sides(layout, Side::Back, false),
                               layout.job().twoSided, false, folder, stem())) {
            names.push_back(target.string());
        }
        return names;
    }

    bool saveSheets(const Layout& layout, const std::string& folder, bool replace,
                    const WorkProgress& progress) override {
        const std::vector<ImposedSide> fronts = sides(layout, Side::Front, false);
        const std::vector<ImposedSide> backs = sides(layout, Side::Back, false);
        cli::SheetImposer imposer(m_source.document(), m_path,
                                  settings(layout, cli::localePaperSize()));
        cli::SheetFiles files = cli::sheetFiles(imposer, fronts, backs, layout.job().twoSided,
                                                false, folder, stem(), progress);
        cli::PdfJobResult written;
        try {
            cli::writeDocuments(files.documents, replace, written);
        } catch (const cli::SheetsCancelled&) {
            return false;
        }
        return true;
    }

    std::optional<int> printSheets(const Layout& layout, Side side, const std::vector<int>& lines,
                                   const PrintSettings& chosen,
                                   const WorkProgress& progress) override {
        const std::vector<ImposedSide> all =
            sides(layout, side, side == Side::Back && chosen.turnBacks);
        std::vector<ImposedSide> printed;
        if (lines.empty()) printed = all;
        for (int line : lines) printed.push_back(all.at(static_cast<std::size_t>(line)));
        if (printed.empty()) {
            throw std::runtime_error("на этих сторонах листов нет ни одной страницы");
        }
        cli::SheetImposer imposer(m_source.document(), m_path,
                                  settings(layout, {chosen.paperWidth, chosen.paperHeight}));
        // Imposing takes about as long as sending, on a local printer.
        constexpr std::int64_t kHalf = 1000;
        std::string pdf;
        if (!imposer.write(printed, pdf, share(progress, 0, kHalf, 2 * kHalf))) return {};
        const WorkProgress sending = share(progress, kHalf, 2 * kHalf, 2 * kHalf);
        cli::PrintProgress sent;
        if (sending) {
            sent = [sending](std::uint64_t done, std::uint64_t total) {
                return sending(static_cast<std::int64_t>(done),
                               static_cast<std::int64_t>(total));
            };
        }
        return cli::printPdf(chosen.printer,
                             cli::sheetsName(stem(), side == Side::Front ? "front" : "back"), pdf,
                             sent);
    }

private:
    std::string stem() const { return fs::path(m_path).stem().string(); }

    // One list's sides as the document can show them: its pages past the end as blank cells.
    std::vector<ImposedSide> sides(const Layout& layout, Side side, bool turned) const {
        checkLayoutInDocument(layout, pageCount());
        return cli::imposedSides(layout, side, turned, pageCount());
    }

    static cli::SheetSettings settings(const Layout& layout, cli::PaperSize paper) {
        return {layout.job().pagesPerSheet, layout.job().twoSided, paper};
    }

    std::string m_path;
    cli::PdfSource m_source;
};

}  // namespace

std::unique_ptr<Document> openPdfDocument(const std::string& path) {
    return std::make_unique<PdfDocument>(path);
}

}  // namespace listoran::document
