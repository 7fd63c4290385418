// SPDX-License-Identifier: GPL-3.0-or-later
// A page's keys looked up through its page tree as qpdf looks them up, without its copies.

#include "sheets/page_view.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <string>
#include <vector>

namespace listoran::sheets::test {
namespace {

QPDFObjectHandle indirect(QPDF& pdf, const std::string& text) {
    return pdf.makeIndirectObject(QPDFObjectHandle::parse(&pdf, text));
}

// Every page of a tree of odd shapes, for every key a page may inherit and two it may not:
// the answer must be qpdf's own getAttribute's.
TEST(PageAttribute, GivesWhatQpdfGivesForEveryKeyOfEveryPage) {
    QPDF pdf;
    pdf.emptyPDF();
    pdf.setSuppressWarnings(true);
    QPDFObjectHandle root =
        indirect(pdf,
                 "<< /Type /Pages /MediaBox [0 0 100 200] /Rotate 90 /Resources << /Font << >> >>"
                 " /Group << /S /Transparency >> /Annots [] >>");
    QPDFObjectHandle middle = indirect(pdf, "<< /Type /Pages /CropBox [10 10 90 190] >>");
    middle.replaceKey("/Parent", root);
    // Two nodes, each the other's parent, and a parent that is no dictionary.
    QPDFObjectHandle loopA = indirect(pdf, "<< /Type /Pages >>");
    QPDFObjectHandle loopB = indirect(pdf, "<< /Type /Pages /Rotate null >>");
    loopA.replaceKey("/Parent", loopB);
    loopB.replaceKey("/Parent", loopA);
    QPDFObjectHandle notANode = indirect(pdf, "12");

    const struct {
        const char* name;
        const char* page;
        QPDFObjectHandle parent;
    } cases[] = {
        {"own keys over inherited ones", "<< /Type /Page /Rotate 180 /MediaBox [0 0 5 5] >>",
         middle},
        {"everything inherited, from two levels", "<< /Type /Page >>", middle},
        {"a null value inherits", "<< /Type /Page /Rotate null /CropBox null >>", middle},
        {"a key that refers to no object inherits", "<< /Type /Page /Rotate 999 0 R >>", middle},
        {"straight under the root", "<< /Type /Page /Group << /S /Other >> >>", root},
        {"parents in a loop", "<< /Type /Page >>", loopA},
        {"a parent that is no dictionary", "<< /Type /Page >>", notANode},
        {"no parent", "<< /Type /Page /Resources << >> >>", QPDFObjectHandle()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPDFObjectHandle dict = indirect(pdf, c.page);
        if (c.parent.isInitialized()) dict.replaceKey("/Parent", c.parent);
        QPDFPageObjectHelper page(dict);
        for (const char* key :
             {"/MediaBox", "/CropBox", "/Rotate", "/Resources", "/Group", "/Annots", "/Type"}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(pageAttribute(page, key).unparse(), page.getAttribute(key, false).unparse());
        }
    }
}

}  // namespace
}  // namespace listoran::sheets::test
