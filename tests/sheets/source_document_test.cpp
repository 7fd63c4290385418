// SPDX-License-Identifier: GPL-3.0-or-later
// Documents that viewers open and the program must open too: encrypted with an owner password
// only, and damaged ones that qpdf mends. What is saved and printed from them is read back with
// Poppler, as a viewer reads it.

#include "sheets/source_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <vector>

#include "sheets/sheet_error.h"
#include "sheets/sheet_imposer.h"
#include "sheets/sheet_job.h"
#include "tests/support/numbered_pdf.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/temp_dir.h"

namespace listoran::sheets {
namespace {

namespace fs = std::filesystem;
using listoran::test::Protection;
using listoran::test::TempDir;
using testing::ElementsAre;
using testing::HasSubstr;

// The encryption's revision and permission bits, or nothing for a document without one.
std::optional<std::pair<int, int>> encryption(const fs::path& pdf) {
    QPDF read;
    read.processFile(pdf.c_str());
    int revision = 0;
    int permissions = 0;
    if (!read.isEncrypted(revision, permissions)) return std::nullopt;
    return std::pair(revision, permissions);
}

// A booklet of four pages: the front shows 4 and 1, the back 2 and 3.
SheetJob bookletOf(const SourceDocument& source) {
    return SheetJob(layoutOf({1, 4, 4, true}), source.path(), source.pageCount());
}

// The sheets of a job saved, and its backs as a print job gets them.
struct Made {
    std::vector<std::string> fronts;
    std::vector<std::string> backs;
    std::vector<std::string> printedBacks;
};

Made makeSheets(SourceDocument& source, const fs::path& folder) {
    const SheetJob job = bookletOf(source);
    const WrittenSheets written = writeSheets(job, source, folder, false);
    EXPECT_EQ(written.files.size(), 2u);
    std::string printed;
    SheetImposer imposer(source.document(), source.path(), {4, true, {}});
    EXPECT_TRUE(imposer.write(job.sides(SheetSet::Backs), printed));
    std::ofstream(folder / "printed.pdf", std::ios::binary) << printed;
    return {test::shownPages(written.files.at(0)), test::shownPages(written.files.at(1)),
            test::shownPages(folder / "printed.pdf")};
}

// An owner password guards only what a reader may do with a document that opens without one.
// Its sheets are made and printed, and whatever is written from it keeps its permissions.
TEST(SourceDocument, OpensADocumentWithOnlyAnOwnerPasswordAndKeepsItsPermissions) {
    const TempDir dir;
    const fs::path path = dir.path() / "locked.pdf";
    test::makePdf(path, 4, Protection::OwnerPassword);
    SourceDocument source(path.string());
    EXPECT_EQ(source.pageCount(), 4);
    EXPECT_FALSE(source.repaired());

    const Made made = makeSheets(source, dir.path());
    EXPECT_THAT(made.fronts, ElementsAre("4 1"));
    EXPECT_THAT(made.backs, ElementsAre("2 3"));
    EXPECT_THAT(made.printedBacks, ElementsAre("2 3"));

    const fs::path pages = dir.path() / "pages.pdf";
    std::FILE* out = std::fopen(pages.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    source.writePages({3, 1}, out, "pages.pdf");
    ASSERT_EQ(std::fclose(out), 0);
    EXPECT_THAT(test::shownPages(pages), ElementsAre("3", "1"));

    const auto permissions = encryption(path);
    ASSERT_TRUE(permissions);
    for (const fs::path& written :
         {dir.path() / "locked-sheets-front.pdf", dir.path() / "printed.pdf", pages}) {
        SCOPED_TRACE(written.filename().string());
        EXPECT_EQ(encryption(written), permissions);
    }
}

TEST(SourceDocument, RefusesADocumentThatNeedsAPasswordOrMayNotBePrinted) {
    struct Case {
        Protection protection;
        Failure failure;
        const char* message;
    };
    const Case cases[] = {
        {Protection::UserPassword, Failure::Encrypted,
         "» зашифрован паролем на открытие, а такие PDF не поддерживаются"},
        {Protection::PrintingForbidden, Failure::PrintForbidden,
         "» запрещена его автором, а листы из него делаются для печати"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.protection));
        const TempDir dir;
        const fs::path path = dir.path() / "locked.pdf";
        test::makePdf(path, 4, c.protection);
        try {
            SourceDocument source(path.string());
            ADD_FAILURE() << "opened";
        } catch (const SheetError& e) {
            EXPECT_EQ(e.failure(), c.failure);
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

// A damaged document opens as viewers open it, mended by qpdf, and says so; the pages it lost
// are named, and come out blank on the sheets while the others stand where they belong.
TEST(SourceDocument, TellsThatADamagedDocumentWasRepairedAndWhichPagesAreLost) {
    struct Case {
        const char* name;
        bool damaged;
        std::vector<int> lost;  // the pages whose contents are cut out
        const char* note;       // after "документ «...»"
        std::vector<std::string> fronts, backs;
    };
    const Case cases[] = {
        {"a sound document", false, {}, "", {"4 1"}, {"2 3"}},
        {"a broken cross-reference table",
         true,
         {},
         " повреждён и прочитан с исправлениями: проверьте листы, прежде чем печатать",
         {"4 1"},
         {"2 3"}},
        {"one page lost",
         true,
         {2},
         " повреждён и прочитан с исправлениями; страницу 2 прочитать не удалось, на листах "
         "она будет пустой",
         {"4 1"},
         {"3"}},
        {"pages lost, one run of them",
         true,
         {1, 2, 4},
         " повреждён и прочитан с исправлениями; страницы 1-2, 4 прочитать не удалось, на "
         "листах они будут пустыми",
         {""},
         {"3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const fs::path path = dir.path() / "book.pdf";
        test::makePdf(path, 4);
        if (c.damaged) test::damagePdf(path, c.lost);
        SourceDocument source(path.string());
        EXPECT_EQ(source.pageCount(), 4);
        EXPECT_EQ(source.repaired(), c.damaged);
        EXPECT_EQ(source.unreadablePages(),
                  std::vector<std::int32_t>(c.lost.begin(), c.lost.end()));
        EXPECT_EQ(repairNote(source),
                  c.damaged ? "документ «" + path.string() + "»" + c.note : std::string());
        const Made made = makeSheets(source, dir.path());
        EXPECT_EQ(made.fronts, c.fronts);
        EXPECT_EQ(made.backs, c.backs);
        EXPECT_EQ(made.printedBacks, c.backs);
    }
}

// qpdf walks a page tree recursively: one thousands of levels deep, a few megabytes of PDF,
// overflowed the stack. It is refused before that, and one within the limit is read.
TEST(SourceDocument, RefusesAPageTreeDeeperThanTheLimitAndReadsOneWithinIt) {
    const struct {
        int depth;
        bool refused;
    } cases[] = {
        {2, false}, {kMaxPageTreeDepth, false}, {kMaxPageTreeDepth + 1, true}, {30000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        const TempDir dir;
        const fs::path path = dir.path() / "deep.pdf";
        test::makeDeepPageTree(path, c.depth);
        if (c.refused) {
            try {
                SourceDocument source(path.string());
                ADD_FAILURE() << "opened";
            } catch (const SheetError& e) {
                EXPECT_EQ(e.failure(), Failure::NotPdf);
                EXPECT_EQ(std::string(e.what()),
                          "документ «" + path.string() +
                              "» не читается: его дерево страниц глубже 1000 уровней");
            }
            continue;
        }
        SourceDocument source(path.string());
        ASSERT_EQ(source.pageCount(), 1);
        const SheetJob job(layoutOf({1, 1, 2, false}), source.path(), source.pageCount());
        const WrittenSheets written = writeSheets(job, source, dir.path(), false);
        ASSERT_EQ(written.files.size(), 1u);
        EXPECT_THAT(test::shownPages(written.files[0]), ElementsAre("1"));
        const fs::path pages = dir.path() / "pages.pdf";
        std::FILE* out = std::fopen(pages.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        source.writePages({1, 1}, out, "pages.pdf");
        ASSERT_EQ(std::fclose(out), 0);
        EXPECT_THAT(test::shownPages(pages), ElementsAre("1", "1"));
    }
}

// Forms that draw forms, thousands deep: the sheets place the page as a whole and take them,
// but copying the page as it is walks them recursively in qpdf, so a page whose objects nest
// deeper than the limit is refused there; one within it is copied.
TEST(SourceDocument, RefusesToCopyAPageWhoseObjectsNestDeeperThanTheLimit) {
    for (const int depth : {kMaxPageTreeDepth - 2, 30000}) {
        SCOPED_TRACE(depth);
        const TempDir dir;
        const fs::path path = dir.path() / "forms.pdf";
        test::makeNestedForms(path, depth);
        SourceDocument source(path.string());
        const SheetJob job(layoutOf({1, 1, 2, false}), source.path(), source.pageCount());
        const WrittenSheets written = writeSheets(job, source, dir.path(), false);
        EXPECT_THAT(test::shownPages(written.files.at(0)), ElementsAre("1"));

        const fs::path pages = dir.path() / "pages.pdf";
        std::FILE* out = std::fopen(pages.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        if (depth <= kMaxPageTreeDepth) {
            SourceDocument(path.string()).writePages({1}, out, "pages.pdf");
            ASSERT_EQ(std::fclose(out), 0);
            EXPECT_THAT(test::shownPages(pages), ElementsAre("1"));
            continue;
        }
        try {
            SourceDocument(path.string()).writePages({1}, out, "pages.pdf");
            ADD_FAILURE() << "copied";
        } catch (const SheetError& e) {
            EXPECT_EQ(e.failure(), Failure::NotPdf);
            EXPECT_EQ(std::string(e.what()),
                      "страницу 1 документа «" + path.string() +
                          "» не удалось прочитать: её объекты вложены друг в друга глубже 1000 "
                          "уровней");
        }
        std::fclose(out);
    }
}

// A viewer shows a page without a usable media box as a Letter page; the sheets and the pages
// written from the document do the same, and the user is told which pages had none.
TEST(SourceDocument, GivesAPageWithoutAUsableMediaBoxTheLetterSizeAndSaysSo) {
    const struct {
        const char* name;
        const char* mediaBox;      // page 2's, or none
        const char* inheritedBox;  // the page tree's, or none
        bool letter;               // page 2 becomes a Letter page, with a note
        double width, height;      // its size in the pages written
    } cases[] = {
        {"no media box", nullptr, nullptr, true, 612, 792},
        {"no area", "[0 0 0 200]", nullptr, true, 612, 792},
        {"a name in it", "[0 0 /Letter 200]", nullptr, true, 612, 792},
        {"three numbers", "[0 0 612]", nullptr, true, 612, 792},
        {"no array", "612", nullptr, true, 612, 792},
        {"corners in the other order", "[300 400 0 0]", nullptr, false, 300, 400},
        {"inherited from the page tree", nullptr, "[0 0 500 600]", false, 500, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const fs::path path = dir.path() / "book.pdf";
        test::makePdf(path, 4);
        {
            QPDF pdf;
            pdf.processFile(path.c_str());
            QPDFObjectHandle page = pdf.getAllPages().at(1);
            page.removeKey("/MediaBox");
            if (c.mediaBox) page.replaceKey("/MediaBox", QPDFObjectHandle::parse(c.mediaBox));
            if (c.inheritedBox) {
                pdf.getRoot().getKey("/Pages").replaceKey("/MediaBox",
                                                          QPDFObjectHandle::parse(c.inheritedBox));
            }
            const fs::path changed = dir.path() / "changed.pdf";
            QPDFWriter writer(pdf, changed.c_str());
            writer.write();
        }
        fs::rename(dir.path() / "changed.pdf", path);
        SourceDocument source(path.string());
        EXPECT_FALSE(source.repaired());
        if (c.letter) {
            EXPECT_THAT(source.pagesWithoutSize(), ElementsAre(2));
            EXPECT_THAT(documentNotes(source),
                        ElementsAre("у страницы 2 документа «" + path.string() +
                                    "» нет верного размера (MediaBox): она взята размером "
                                    "Letter, 612 × 792 пт, как в программах просмотра"));
        } else {
            EXPECT_THAT(source.pagesWithoutSize(), testing::IsEmpty());
            EXPECT_THAT(documentNotes(source), testing::IsEmpty());
        }
        // On the sheets the page stands in its cell, not a blank one (its number, lower on a
        // taller page, may read first or second).
        const Made made = makeSheets(source, dir.path());
        EXPECT_THAT(made.fronts, ElementsAre("4 1"));
        EXPECT_THAT(made.backs, ElementsAre(testing::AnyOf("2 3", "3 2")));
        const fs::path pages = dir.path() / "pages.pdf";
        std::FILE* out = std::fopen(pages.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        source.writePages({2}, out, "pages.pdf");
        ASSERT_EQ(std::fclose(out), 0);
        const std::vector<test::TextPage> written = test::readTextPages(pages);
        ASSERT_EQ(written.size(), 1u);
        EXPECT_NEAR(written[0].width, c.width, 0.01);
        EXPECT_NEAR(written[0].height, c.height, 0.01);
    }
}

TEST(SourceDocument, NamesEveryPageWithoutASizeInOneNote) {
    const TempDir dir;
    const fs::path path = dir.path() / "book.pdf";
    test::makePdf(path, 5);
    test::dropMediaBoxes(path, {2, 4, 5});
    SourceDocument source(path.string());
    EXPECT_THAT(documentNotes(source),
                ElementsAre("у страниц 2, 4-5 документа «" + path.string() +
                            "» нет верного размера (MediaBox): они взяты размером Letter, "
                            "612 × 792 пт, как в программах просмотра"));
}

}  // namespace
}  // namespace listoran::sheets
