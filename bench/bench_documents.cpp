// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_documents.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace listoran::bench {

namespace fs = std::filesystem;

// Writes benchmark PDFs in two ways, as raw text through RawPdf and as qpdf objects through
// imagePage, and gives benchmarks a median and a command-line wrapper. RawPdf streams each object
// straight to disk and keeps only its byte offset, which finish() turns into the cross-reference
// table. Object numbers follow the order of adding, so a page has to name its parent's number
// before the page tree is written.
RawPdf::RawPdf(const fs::path& path) : m_out(path, std::ios::binary) {
    m_out << "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n";
}

int RawPdf::add(const std::string& body) {
    // The offset is taken before the object's first byte is written. The vector's new size is then
    // the object's number, so numbering starts at 1; the first object lies at byte 15, after the 9
    // and 6 bytes of the header lines.
    m_offsets.push_back(static_cast<std::uint64_t>(m_out.tellp()));
    const int number = static_cast<int>(m_offsets.size());
    m_out << number << " 0 obj\n" << body << "\nendobj\n";
    return number;
}

// /Length counts the data alone, without the line break put before endstream.
int RawPdf::addStream(const std::string& dict, const std::string& data) {
    return add("<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
               "\nendstream");
}

void RawPdf::finish(int root) {
    const auto xref = static_cast<std::uint64_t>(m_out.tellp());
    // The extra entry is object 0, the head of the free list, which the format requires.
    m_out << "xref\n0 " << m_offsets.size() + 1 << "\n0000000000 65535 f \n";
    char line[32];
    for (const std::uint64_t offset : m_offsets) {
        // Each entry must be exactly 20 bytes, hence the zero padding and the space before the
        // line break: offset 15 becomes "0000000015 00000 n ".
        std::snprintf(line, sizeof line, "%010llu 00000 n \n",
                      static_cast<unsigned long long>(offset));
        m_out << line;
    }
    m_out << "trailer\n<< /Size " << m_offsets.size() + 1 << " /Root " << root
          << " 0 R >>\nstartxref\n"
          << xref << "\n%%EOF\n";
    // Closing flushes the last bytes, and stream errors persist, so the one check after it also
    // catches a failed open or an earlier failed write.
    m_out.close();
    if (!m_out) throw std::runtime_error("cannot write a benchmark document");
}

std::string ref(int number) { return std::to_string(number) + " 0 R"; }

int finishPageTree(RawPdf& pdf, int pagesNumber, const std::vector<int>& pages) {
    std::string kids;
    kids.reserve(pages.size() * 10);
    for (const int page : pages) kids += ref(page) + ' ';
    const int tree = pdf.add("<< /Type /Pages /Count " + std::to_string(pages.size()) +
                             " /Kids [ " + kids + "] >>");
    // The pages already on disk name pagesNumber as their parent, so a tree with another number
    // would leave them pointing at the wrong object.
    if (tree != pagesNumber) throw std::logic_error("page tree numbered out of turn");
    return pdf.add("<< /Type /Catalog /Pages " + ref(tree) + " >>");
}

// The tree's number is computed ahead: with count 3 the font is 1, the contents are 2, 4 and 6,
// the pages 3, 5 and 7, and the tree 8.
void makeTextPages(const fs::path& path, int count,
                   const std::function<std::string(int)>& contents) {
    RawPdf pdf(path);
    const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // Each page is its contents, then itself; the page tree comes after all of them.
    const int tree = font + 2 * count + 1;
    std::vector<int> pages;
    pages.reserve(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k) {
        const int stream = pdf.addStream("", contents(k));
        pages.push_back(pdf.add("<< /Type /Page /Parent " + ref(tree) +
                                " /MediaBox [0 0 595 842] /Resources << /Font << /F1 " + ref(font) +
                                " >> >> /Contents " + ref(stream) + " >>"));
    }
    pdf.finish(finishPageTree(pdf, tree, pages));
}

QPDFObjectHandle imagePage(QPDF& pdf, const QPDFObjectHandle& font, const QPDFObjectHandle& image,
                           const std::string& contents) {
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/F1", font);
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Im1", image);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    resources.replaceKey("/XObject", xobjects);
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle({0, 0, 595, 842}));
    page.replaceKey("/Resources", resources);
    // The stream is created inside pdf, so the page belongs in that same document.
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, contents));
    return page;
}

// Sorts its own copy; values must not be empty. An even count averages the middle two: 1, 2, 4, 9
// gives 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

int runWithCount(int argc, char** argv, const char* countName, int defaultCount,
                 const std::function<int(int)>& body) {
    try {
        const int count = argc > 1 ? std::atoi(argv[1]) : defaultCount;
        // atoi yields 0 for text that does not start with a number, so such an argument ends up
        // here too.
        if (count < 1 || argc > 2) {
            std::fprintf(stderr, "usage: %s [%s]\n", argv[0], countName);
            return 2;
        }
        return body(count);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

}  // namespace listoran::bench
