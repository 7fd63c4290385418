// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbered_pdf.h"

#include <cstdlib>
#include <fstream>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace listoran::test {

namespace fs = std::filesystem;

void makeNumberedPdf(const fs::path& path, const std::vector<PageShape>& shapes) {
    QPDF pdf;
    pdf.emptyPDF();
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
        const std::string contents = "BT /F1 24 Tf 10 " + std::to_string(shape.height - 34) +
                                     " Td (" + std::to_string(k) + ") Tj ET\n";
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, contents));
        helper.addPage(page, false);
    }
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

std::vector<TextPage> readTextPages(const fs::path& pdf) {
    const fs::path html = fs::path(pdf).replace_extension(".bbox.html");
    const std::string command = "pdftotext -bbox '" + pdf.string() + "' '" + html.string() + "'";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("pdftotext (poppler-utils) could not read " + pdf.string());
    }
    std::ifstream in(html);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();

    static const std::regex pageTag(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    static const std::regex wordTag(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<TextPage> pages;
    std::istringstream lines(s);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, m, pageTag)) {
            pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
        } else if (std::regex_search(line, m, wordTag) && !pages.empty()) {
            pages.back().words.push_back(
                {m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
        }
    }
    return pages;
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "listoran-impose-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

}  // namespace listoran::test
