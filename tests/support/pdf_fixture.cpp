// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/pdf_fixture.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>
#include <string>

namespace listoran::test {

namespace {

// Makes small PDF files, damages or alters them, and reads page identities back. Sound documents
// come from qpdf, while those with extreme structure are assembled as text by writeObjects, which
// works out the cross-reference table itself. The width links making and reading: makePdf adds the
// page number to this base, and sourcePages subtracts the base again, so both must use the same
// value. damagePdf and dropMediaBoxes work on a file that already exists and replace it under the
// same path.
constexpr int kWidthBase = 100;

// A content stream comment of n bytes that do not compress.
std::string padding(int n, std::uint32_t seed) {
    // The percent sign makes the PDF reader skip everything up to the end of the line, so the
    // bytes after it draw nothing.
    std::string s = "%";
    for (int i = 0; i < n; ++i) {
        // A linear congruential generator: the unsigned product wraps at 2^32, and the top byte is
        // taken. The same seed gives the same bytes in every run.
        seed = seed * 1664525u + 1013904223u;
        const char c = static_cast<char>(seed >> 24);
        // Either line end would close the comment early, and the bytes after it would be read as
        // drawing operators.
        s += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return s + "\n";
}

}  // namespace

void makePdf(const std::filesystem::path& path, int pages, Protection protection,
             int evenPagePadding) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle font = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
    QPDFPageDocumentHelper helper(pdf);
    for (int k = 1; k <= pages; ++k) {
        // Page 3 gets the box [0 0 103 200], from which sourcePages finds the 3 again.
        QPDFObjectHandle page = QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 " + std::to_string(kWidthBase + k) + " 200] >>");
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/F1", font);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
        page.replaceKey("/Resources", resources);
        std::string contents = "BT /F1 36 Tf 20 80 Td (" + std::to_string(k) + ") Tj ET\n";
        // Seeded with the page number, so that the even pages do not repeat each other's bytes.
        // With a padding of 0 they still get an empty comment line.
        if (k % 2 == 0) contents += padding(evenPagePadding, static_cast<std::uint32_t>(k));
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, contents));
        helper.addPage(page, false);
    }
    QPDFWriter writer(pdf, path.c_str());
    // Has to be set before write(), which does the encrypting. Of the permissions, printing alone
    // depends on the kind of protection; the others are given in each case.
    if (protection != Protection::None) {
        writer.setR6EncryptionParameters(
            protection == Protection::UserPassword ? "open" : "", "owner", true, true, true, true,
            true, true, protection == Protection::PrintingForbidden ? qpdf_r3p_none : qpdf_r3p_full,
            true);
    }
    writer.write();
}

void damagePdf(const std::filesystem::path& path, const std::vector<int>& lostPages) {
    std::vector<int> lostObjects;
    {
        // The block closes the document before the file is rewritten below; the object numbers are
        // all that is needed from it.
        QPDF pdf;
        pdf.processFile(path.c_str());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        for (int page : lostPages) {
            // Page numbers start at 1 and the vector at 0; at() throws for a page that the
            // document does not have, before the file is touched.
            lostObjects.push_back(pages.at(static_cast<std::size_t>(page - 1))
                                      .getObjectHandle()
                                      .getKey("/Contents")
                                      .getObjectID());
        }
    }
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (int object : lostObjects) {
        // The leading line break keeps a search for object 2 from stopping inside "12 0 obj".
        const std::size_t start = bytes.find("\n" + std::to_string(object) + " 0 obj\n");
        const std::size_t end = bytes.find("endobj\n", start);
        if (start == std::string::npos || end == std::string::npos) {
            throw std::runtime_error("no object " + std::to_string(object) + " to cut out");
        }
        // Overwrites from the object number up to the line break after endobj, with as many blanks
        // as there were bytes, so that everything else stays at its offset. With start at 99 and
        // end at 160, it blanks the 67 bytes from 100 to 166.
        bytes.replace(start + 1, end + 6 - start, end + 6 - start, ' ');
    }
    if (lostObjects.empty()) {
        // Searches from the back, as the last startxref in a file is the one a reader begins with.
        const std::size_t offset = bytes.rfind("startxref\n");
        if (offset == std::string::npos) throw std::runtime_error("no startxref");
        // The keyword and its line break are 10 characters, so the search from offset + 10 finds
        // the end of the number. The new number leads to byte 10, where no table begins. The file
        // may change its length here, as no table offset refers to anything behind this point.
        bytes.replace(offset, bytes.find('\n', offset + 10) - offset, "startxref\n10");
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

namespace {

// A document of these objects, numbered from 1, the first the catalog, written byte by byte:
// qpdf would not write what the tests need it to refuse.
void writeObjects(const std::filesystem::path& path, const std::vector<std::string>& objects) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it is the offset of its first digit: 9 for
        // object 1, right after the header line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The table has one entry more than there are objects, as entry 0 is the head of the list of
    // free objects. /Size in the trailer counts it too.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        const std::string digits = std::to_string(offset);
        // Each entry must be exactly 20 bytes, as readers compute its place from the object
        // number. Offset 9 becomes ten digits, 0000000009, followed by the ten characters of the
        // rest.
        pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(path, std::ios::binary) << pdf;
}

std::string streamObject(const std::string& dictionary, const std::string& data) {
    // /Length counts the data alone, without the line break before endstream.
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

}  // namespace

void makeDeepPageTree(const std::filesystem::path& path, int depth) {
    // Objects: 1 the catalog, 2 the font, 3 the page's contents, then the tree's nodes from
    // the top, the last of them the page.
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 4 0 R >>",
                                     "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                                     streamObject("", "BT /F1 36 Tf 20 80 Td (1) Tj ET")};
    for (int level = 1; level <= depth; ++level) {
        // Level 1 is object 4, the one the catalog names. A depth of 3 gives nodes 4 and 5 and the
        // page as object 6; a depth of 1 makes object 4 the page itself. The depth must be at
        // least 1, or the catalog points to nothing.
        const int number = level + 3;
        const std::string parent =
            level == 1 ? "" : " /Parent " + std::to_string(number - 1) + " 0 R";
        if (level < depth) {
            objects.push_back("<< /Type /Pages /Kids [" + std::to_string(number + 1) +
                              " 0 R] /Count 1" + parent + " >>");
        } else {
            objects.push_back("<< /Type /Page" + parent +
                              " /MediaBox [0 0 200 200] /Resources << /Font << /F1 2 0 R >> >> "
                              "/Contents 3 0 R >>");
        }
    }
    writeObjects(path, objects);
}

void makeNestedForms(const std::filesystem::path& path, int depth) {
    // Objects: 1 the catalog, 2 the page tree, 3 the page, 4 the font, 5 the page's contents,
    // then the forms, each drawing the next.
    std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 4 0 R "
        ">> /XObject << /X 6 0 R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        streamObject("", "BT /F1 36 Tf 20 80 Td (1) Tj ET /X Do")};
    for (int level = 1; level <= depth; ++level) {
        // The first form is object 6, which the page calls /X. Each form gives the name /X to the
        // next one in its own resources, so the same "/X Do" goes one level deeper each time: with
        // a depth of 2, form 6 draws form 7, which is empty.
        const int number = level + 5;
        const bool last = level == depth;
        objects.push_back(streamObject(
            "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << " +
                (last ? "" : "/XObject << /X " + std::to_string(number + 1) + " 0 R >> ") + ">>",
            last ? "" : "/X Do"));
    }
    writeObjects(path, objects);
}

void makeMemoryHeavyPdf(const std::filesystem::path& path, int elements) {
    std::string zeros;
    // Two bytes an element, the digit and its blank.
    zeros.reserve(static_cast<std::size_t>(elements) * 2);
    for (int i = 0; i < elements; ++i) zeros += "0 ";
    // The array stands directly in the page's dictionary, not behind a reference, so whoever reads
    // the page object has to parse all of it.
    writeObjects(
        path, {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Heavy [" + zeros + "] >>"});
}

void addEndlessDrawing(QPDF& pdf, QPDFObjectHandle& page) {
    constexpr int kDepth = 14;
    constexpr int kDraws = 8;
    // From the innermost form out, each drawing the one made before it.
    QPDFObjectHandle form = QPDFObjectHandle::newStream(&pdf, "0 0 1 1 re f");
    // Level 0 is the square itself, and the 13 levels after it each multiply the drawings by 8:
    // 8^13 is about 5.5 * 10^11.
    for (int level = 0; level < kDepth; ++level) {
        if (level > 0) {
            std::string content;
            for (int k = 0; k < kDraws; ++k) content += "/F Do ";
            QPDFObjectHandle outer = QPDFObjectHandle::newStream(&pdf, content);
            outer.getDict().replaceKey("/Resources",
                                       QPDFObjectHandle::parse("<< /XObject << >> >>"));
            // Streams are indirect objects, so this stores a reference to the form made before.
            // The file grows by one small form a level, while the drawing work grows eightfold.
            outer.getDict().getKey("/Resources").getKey("/XObject").replaceKey("/F", form);
            form = outer;
        }
        form.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        form.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        form.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 10 10]"));
    }
    // Keeps the fonts and other resources the page already has, adding a dictionary just where one
    // is absent.
    QPDFObjectHandle resources = page.getKey("/Resources");
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Resources", resources);
    }
    if (!resources.getKey("/XObject").isDictionary()) {
        resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    }
    resources.getKey("/XObject").replaceKey("/Endless", form);
    // The q and Q restore the graphics state after the picture, and false appends it behind the
    // page's existing content.
    QPDFPageObjectHelper(page).addPageContents(QPDFObjectHandle::newStream(&pdf, "q /Endless Do Q"),
                                               false);
}

void dropMediaBoxes(const std::filesystem::path& path, const std::vector<int>& pages) {
    // qpdf reads objects from the source file as it needs them, so the result goes to a
    // neighbouring file first. It takes the old one's place after the document is closed, and if a
    // page number is out of range, the original stays as it was.
    const std::filesystem::path changed = path.string() + ".changed";
    {
        QPDF pdf;
        pdf.processFile(path.c_str());
        std::vector<QPDFObjectHandle> all = pdf.getAllPages();
        for (const int page : pages)
            all.at(static_cast<std::size_t>(page - 1)).removeKey("/MediaBox");
        QPDFWriter writer(pdf, changed.c_str());
        writer.write();
    }
    std::filesystem::rename(changed, path);
}

std::vector<int> sourcePages(const std::filesystem::path& path) {
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<int> pages;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        // Item 2 of [0 0 103 200] is the right edge, which equals the width as the box starts at
        // 0. Rounding evens out a width stored as a fraction: 103 gives page 3.
        const double width = page.getMediaBox().getArrayItem(2).getNumericValue();
        pages.push_back(static_cast<int>(std::lround(width)) - kWidthBase);
    }
    return pages;
}

}  // namespace listoran::test
