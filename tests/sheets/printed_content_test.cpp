// SPDX-License-Identifier: GPL-3.0-or-later
// What a page prints besides its plain contents: optional content (layers) that the document
// hides or shows in print, and filled-in form fields. The sheets and the pages written from a
// document are read back with Poppler, which shows a layer as the document's configuration
// says.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <tuple>
#include <vector>

#include "sheets/sheet_job.h"
#include "sheets/source_document.h"
#include "tests/support/numbered_pdf.h"
#include "tests/support/temp_dir.h"

namespace listoran::sheets {
namespace {

namespace fs = std::filesystem;
using listoran::test::TempDir;
using testing::UnorderedElementsAreArray;

// The words of every page of a document, in no order.
std::vector<std::string> wordsIn(const fs::path& pdf) {
    std::vector<std::string> words;
    for (const test::TextPage& page : test::readTextPages(pdf)) {
        for (const test::PlacedWord& word : page.words) words.push_back(word.text);
    }
    return words;
}

// What a document shows once printed from this program: the words of its sheets (one cell a
// side) and of its pages written as they are.
struct Printed {
    std::vector<std::string> sheets;
    std::vector<std::string> pages;
};

// Each from the document as it was opened: the sheets flatten the source's annotations.
Printed printed(const fs::path& path) {
    SourceDocument source(path.string());
    SheetJob job(layoutOf({1, 1, 2, false}), source.path(), source.pageCount());
    const WrittenSheets written = writeSheets(job, source, path.parent_path(), false);
    const fs::path pages = path.parent_path() / "pages.pdf";
    std::FILE* out = std::fopen(pages.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    SourceDocument(path.string()).writePages({1}, out, "pages.pdf");
    EXPECT_EQ(std::fclose(out), 0);
    return {wordsIn(written.files.at(0)), wordsIn(pages)};
}

// One page whose words each stand in a group of their own: "plain" in none, "word" in the
// group of that name, whose dictionary gets `usage` as its /Usage. config is the default
// configuration, naming groups by their words: "<< /OFF [off] >>".
struct Group {
    std::string word;
    std::string usage;
    bool stamp = false;  // the word is a printed stamp's, whose annotation is in the group
};

void makeLayeredPdf(const fs::path& path, const std::vector<Group>& groups, std::string config) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle page = QPDFObjectHandle::parse(
        "<< /Type /Page /MediaBox [0 0 400 400] /Resources << /Font << /F1 << /Type /Font "
        "/Subtype /Type1 /BaseFont /Helvetica >> >> >> >>");
    QPDFObjectHandle properties = QPDFObjectHandle::newDictionary();
    QPDFObjectHandle all = QPDFObjectHandle::newArray();
    std::string contents = "BT /F1 12 Tf 10 380 Td (plain) Tj ET\n";
    int y = 360;
    for (const Group& group : groups) {
        QPDFObjectHandle ocg = pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /OCG /Name (" + group.word + ")" +
                                    (group.usage.empty() ? "" : " /Usage " + group.usage) + " >>"));
        properties.replaceKey("/" + group.word, ocg);
        all.appendItem(ocg);
        const std::string text =
            "BT /F1 12 Tf 10 " + std::to_string(y) + " Td (" + group.word + ") Tj ET";
        if (group.stamp) {
            QPDFObjectHandle appearance = QPDFObjectHandle::newStream(&pdf, text);
            appearance.replaceDict(
                QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Form /BBox [0 0 400 400] >>"));
            appearance.getDict().replaceKey("/Resources", page.getKey("/Resources"));
            QPDFObjectHandle stamp = QPDFObjectHandle::parse(
                "<< /Type /Annot /Subtype /Stamp /Rect [0 0 400 400] /F 4 >>");
            stamp.replaceKey("/AP", QPDFObjectHandle::newDictionary());
            stamp.getKey("/AP").replaceKey("/N", appearance);
            stamp.replaceKey("/OC", ocg);
            if (!page.hasKey("/Annots")) page.replaceKey("/Annots", QPDFObjectHandle::newArray());
            page.getKey("/Annots").appendItem(pdf.makeIndirectObject(stamp));
        } else {
            contents += "/OC /" + group.word + " BDC " + text + " EMC\n";
        }
        y -= 20;
        // The configuration names the group by reference.
        for (std::size_t at = config.find(group.word); at != std::string::npos;
             at = config.find(group.word)) {
            config.replace(at, group.word.size(), ocg.unparse());
        }
    }
    page.getKey("/Resources").replaceKey("/Properties", properties);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, contents));
    QPDFPageDocumentHelper(pdf).addPage(page, false);
    QPDFObjectHandle ocProperties = QPDFObjectHandle::newDictionary();
    ocProperties.replaceKey("/OCGs", all);
    ocProperties.replaceKey("/D", QPDFObjectHandle::parse(&pdf, config));
    pdf.getRoot().replaceKey("/OCProperties", ocProperties);
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

// A viewer prints the layers that the document shows in print, and none other: neither one
// its default configuration turns off, nor one meant for the screen only.
TEST(PrintedContent, ShowsTheLayersTheDocumentPrintsAndNoOther) {
    const std::string printOff = "<< /Print << /PrintState /OFF >> >>";
    const std::string printOn = "<< /Print << /PrintState /ON >> >>";
    const struct {
        const char* name;
        std::vector<Group> groups;
        const char* config;
        std::vector<std::string> shown;
    } cases[] = {
        {"no configuration of its own",
         {{"one", ""}, {"two", ""}},
         "<< >>",
         {"plain", "one", "two"}},
        {"a layer turned off", {{"on", ""}, {"off", ""}}, "<< /OFF [off] >>", {"plain", "on"}},
        {"all off but one",
         {{"on", ""}, {"off", ""}},
         "<< /BaseState /OFF /ON [on] >>",
         {"plain", "on"}},
        {"for the screen only, printing turns it off",
         {{"screen", printOff}, {"both", ""}},
         "<< /AS [<< /Event /Print /OCGs [screen] /Category [/Print] >>] >>",
         {"plain", "both"}},
        {"for the screen only, without an automatic state",
         {{"screen", printOff}},
         "<< >>",
         {"plain"}},
        {"for paper only, printing turns it on",
         {{"paper", printOn}},
         "<< /OFF [paper] /AS [<< /Event /Print /OCGs [paper] /Category [/Print] >>] >>",
         {"plain", "paper"}},
        {"a stamp in a layer turned off",
         {{"stamp", "", true}, {"shown", "", true}},
         "<< /OFF [stamp] >>",
         {"plain", "shown"}},
        {"a view event changes nothing on paper",
         {{"view", "<< /View << /ViewState /OFF >> >>"}},
         "<< /AS [<< /Event /View /OCGs [view] /Category [/View] >>] >>",
         {"plain", "view"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const fs::path path = dir.path() / "layers.pdf";
        makeLayeredPdf(path, c.groups, c.config);
        const Printed got = printed(path);
        EXPECT_THAT(got.sheets, UnorderedElementsAreArray(c.shown));
        EXPECT_THAT(got.pages, UnorderedElementsAreArray(c.shown));
    }
}

// A form of one page: "latin" with a value its font writes, "own" with a Cyrillic value and
// an appearance of its own that shows "Own", "cyrillic" with a Cyrillic value and no
// appearance, and "hidden", like "cyrillic" but not printed. needAppearances: whether the
// document asks for appearances to be made.
void makeFormPdf(const fs::path& path, bool needAppearances) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    QPDFObjectHandle page =
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 400 400] /Resources << >> >>");
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, ""));
    QPDFObjectHandle fields = QPDFObjectHandle::newArray();
    int y = 360;
    for (const auto& [name, value, flags, appearance] : {std::tuple{"latin", "Hello", 4, ""},
                                                         {"own", "Иван", 4, "Own"},
                                                         {"cyrillic", "Пётр", 4, ""},
                                                         {"hidden", "Павел", 6, ""}}) {
        QPDFObjectHandle field = QPDFObjectHandle::parse(
            "<< /FT /Tx /Type /Annot /Subtype /Widget /DA (/Helv 12 Tf 0 g) /Rect [10 " +
            std::to_string(y) + " 200 " + std::to_string(y + 20) + "] /F " + std::to_string(flags) +
            " >>");
        field.replaceKey("/T", QPDFObjectHandle::newUnicodeString(name));
        field.replaceKey("/V", QPDFObjectHandle::newUnicodeString(value));
        if (*appearance != '\0') {
            QPDFObjectHandle stream = QPDFObjectHandle::newStream(
                &pdf, "/Tx BMC BT /Helv 12 Tf 2 5 Td (" + std::string(appearance) + ") Tj ET EMC");
            QPDFObjectHandle dict = QPDFObjectHandle::parse(
                "<< /Type /XObject /Subtype /Form /BBox [0 0 190 20] /Resources << /Font << >> "
                ">> >>");
            dict.getKey("/Resources").getKey("/Font").replaceKey("/Helv", font);
            stream.replaceDict(dict);
            QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
            ap.replaceKey("/N", stream);
            field.replaceKey("/AP", ap);
        }
        fields.appendItem(pdf.makeIndirectObject(field));
        y -= 40;
    }
    page.replaceKey("/Annots", fields);
    QPDFPageDocumentHelper(pdf).addPage(page, false);
    QPDFObjectHandle form = QPDFObjectHandle::newDictionary();
    form.replaceKey("/Fields", fields);
    form.replaceKey("/NeedAppearances", QPDFObjectHandle::newBool(needAppearances));
    QPDFObjectHandle resources = QPDFObjectHandle::parse("<< /Font << >> >>");
    resources.getKey("/Font").replaceKey("/Helv", font);
    form.replaceKey("/DR", resources);
    form.replaceKey("/DA", QPDFObjectHandle::newString("/Helv 12 Tf 0 g"));
    pdf.getRoot().replaceKey("/AcroForm", form);
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

// A field keeps the appearance it has, also where the document asks for new ones: qpdf's own
// would write its Cyrillic value as "????". One without an appearance gets one where qpdf can
// write its value; where it cannot, it stays blank, and the user is told which field it is.
TEST(PrintedContent, FormFieldsKeepTheirOwnAppearanceAndNoneShowsQuestionMarks) {
    for (const bool needAppearances : {true, false}) {
        SCOPED_TRACE(needAppearances ? "appearances to be made" : "appearances as they are");
        const TempDir dir;
        const fs::path path = dir.path() / "form.pdf";
        makeFormPdf(path, needAppearances);
        {
            SourceDocument source(path.string());
            EXPECT_THAT(source.fieldsNotShown(), testing::ElementsAre("cyrillic"));
            EXPECT_THAT(documentNotes(source),
                        testing::ElementsAre("поле формы «cyrillic» документа «" + path.string() +
                                             "» на листах будет пустым: его значение набрано "
                                             "знаками, которых нет в шрифте поля, а своего вида "
                                             "у поля нет"));
        }
        EXPECT_THAT(printed(path).sheets, UnorderedElementsAreArray({"Hello", "Own"}));
    }
}

}  // namespace
}  // namespace listoran::sheets
