// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/numbered_pdf.h"

#include <poppler-document.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>

#include "tests/support/pdf_fixture.h"

namespace listoran::test {

namespace fs = std::filesystem;

// Builds PDFs whose pages carry their number as text, and reads pages back to tell what text
// stands where. makeNumberedPdf writes with qpdf, while readTextPages loads a file with Poppler,
// so writing and reading rest on different libraries. shownPages builds on readTextPages and
// reduces each page to one string that a test can compare. The functions share no state but the
// file on disk, and a document may be changed by other code between writing and reading.
void makeNumberedPdf(const fs::path& path, const std::vector<PageShape>& shapes) {
    QPDF pdf;
    pdf.emptyPDF();
    // An indirect object, so that every page refers to this one font instead of holding a copy.
    QPDFObjectHandle font = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
    QPDFPageDocumentHelper helper(pdf);
    for (std::size_t k = 1; k <= shapes.size(); ++k) {
        const PageShape& shape = shapes[k - 1];
        QPDFObjectHandle page = QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 " + std::to_string(shape.width) + " " +
            std::to_string(shape.height) + "] /Rotate " + std::to_string(shape.rotate) + " >>");
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/F1", font);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
        page.replaceKey("/Resources", resources);
        // PDF counts y from the bottom edge, so the baseline goes 34 points below the top: a
        // height of 200 gives y = 166. This is in the page's own coordinates, before /Rotate turns
        // it.
        const std::string contents = "BT /F1 24 Tf 10 " + std::to_string(shape.height - 34) +
                                     " Td (" + std::to_string(k) + ") Tj ET\n";
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, contents));
        // Comes after /Resources and /Contents are set, as it adds its form to the one and appends
        // to the other.
        if (shape.endless) addEndlessDrawing(pdf, page);
        helper.addPage(page, false);
    }
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

std::vector<TextPage> readTextPages(const fs::path& pdf) {
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_file(pdf.string()));
    if (!document) throw std::runtime_error("poppler could not read " + pdf.string());
    std::vector<TextPage> pages;
    for (int index = 0; index < document->pages(); ++index) {
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        if (!page) throw std::runtime_error("poppler could not read a page of " + pdf.string());
        const poppler::rectf box = page->page_rect(poppler::media_box);
        TextPage& read = pages.emplace_back(TextPage{box.width(), box.height(), {}});
        for (const poppler::text_box& word : page->text_list()) {
            const poppler::rectf r = word.bbox();
            const poppler::byte_array utf8 = word.text().to_utf8();
            read.words.push_back({std::string(utf8.begin(), utf8.end()), r.left(), r.top(),
                                  r.right(), r.bottom(), word.rotation()});
        }
    }
    return pages;
}

std::vector<std::string> shownPages(const fs::path& pdf) {
    constexpr double kRowTolerance = 2.0;
    std::vector<std::string> pages;
    for (const TextPage& page : readTextPages(pdf)) {
        std::vector<PlacedWord> words = page.words;
        std::sort(words.begin(), words.end(), [](const PlacedWord& a, const PlacedWord& b) {
            // Tops of 10 and 11.5 count as one row and are ordered by their left edges; 10 and 12
            // are two rows.
            if (std::abs(a.yMin - b.yMin) >= kRowTolerance) return a.yMin < b.yMin;
            return a.xMin < b.xMin;
        });
        std::string shown;
        for (const PlacedWord& word : words) shown += (shown.empty() ? "" : " ") + word.text;
        pages.push_back(shown);
    }
    return pages;
}

}  // namespace listoran::test
