// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet job: its check against the document, the names of its files, the sides it takes,
// and its files written all or none.

#include "sheets/sheet_job.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sheets/sheet_error.h"
#include "sheets/source_document.h"
#include "tests/support/numbered_pdf.h"
#include "tests/support/temp_dir.h"

namespace listoran::sheets {
namespace {

namespace fs = std::filesystem;
using listoran::test::TempDir;
using testing::ElementsAre;

constexpr Cell kBlank = std::nullopt;

// A print service that keeps the jobs sent to it, each with its document in a file of `folder`
// to read back; a listing or a question about papers fails the test, since printing asks none.
struct KeptJobs {
    explicit KeptJobs(fs::path folder) : folder(std::move(folder)) {}

    PrintService service() {
        return {
            [](const Progress&) -> std::vector<Printer> {
                ADD_FAILURE() << "printers listed";
                return {};
            },
            [](const std::string&, const Progress&) -> PrinterPapers {
                ADD_FAILURE() << "papers asked for";
                return {};
            },
            [this](const std::string& printer, const PrintJob& job, std::span<const char> document,
                   const Progress&) -> std::optional<int> {
                const fs::path file = folder / ("job" + std::to_string(jobs.size()) + ".pdf");
                std::ofstream(file, std::ios::binary)
                    .write(document.data(), static_cast<std::streamsize>(document.size()));
                jobs.push_back({printer, job, file});
                return static_cast<int>(jobs.size());
            },
        };
    }

    struct Kept {
        std::string printer;
        PrintJob job;
        fs::path document;
    };
    fs::path folder;
    std::vector<Kept> jobs;
};

TEST(SheetJob, RefusesALayoutWhoseFirstPageIsNotInTheDocument) {
    struct Case {
        std::int32_t first, last, documentPages;
        bool taken;
    };
    const Case cases[] = {
        {1, 8, 8, true},    {1, 16, 10, true},  // pages past the end print blank
        {10, 12, 10, true}, {11, 12, 10, false}, {0, 8, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last) + " of " +
                     std::to_string(c.documentPages));
        const Layout layout = layoutOf({c.first, c.last, 2, false});
        if (c.taken) {
            EXPECT_NO_THROW(SheetJob(layout, "book.pdf", c.documentPages));
            continue;
        }
        try {
            SheetJob(layout, "book.pdf", c.documentPages);
            ADD_FAILURE() << "taken";
        } catch (const SheetError& e) {
            EXPECT_EQ(e.failure(), Failure::NotInDocument);
            EXPECT_THAT(e.what(), testing::HasSubstr("нет в документе"));
        }
    }
}

TEST(SheetJob, NamesItsFilesAfterTheDocument) {
    struct Case {
        const char* name;
        bool twoSided;
        bool duplex;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"one-sided", false, false, {"out/Книга-sheets-front.pdf"}},
        {"two-sided", true, false, {"out/Книга-sheets-front.pdf", "out/Книга-sheets-back.pdf"}},
        {"duplex", true, true, {"out/Книга-sheets-duplex.pdf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetJob job(layoutOf({1, 8, 4, c.twoSided}), "in/Книга.pdf", 8, {.duplex = c.duplex});
        std::vector<std::string> files;
        for (const fs::path& file : job.files("out")) files.push_back(file.string());
        EXPECT_EQ(files, c.files);
    }
}

TEST(SheetJob, TakesTheAskedLinesInTheirOrderAndTurnsOnlyBacks) {
    // Pages 1..16 of a 14-page document: 15 and 16 print blank.
    SheetJob job(layoutOf({1, 16, 4, true}), "book.pdf", 14, {.turnBacks = true});
    EXPECT_EQ(job.sides(SheetSet::Fronts),
              (std::vector<ImposedSide>{{{kBlank, 1}}, {{14, 3}}, {{12, 5}}, {{10, 7}}}));
    EXPECT_EQ(job.sides(SheetSet::Fronts, std::vector{2, 0}),
              (std::vector<ImposedSide>{{{12, 5}}, {{kBlank, 1}}}));
    EXPECT_EQ(job.sides(SheetSet::Backs, std::vector{3}),
              (std::vector<ImposedSide>{{{2, kBlank}, true}}));
    const std::vector<ImposedSide> duplex = job.sides(SheetSet::Duplex);
    ASSERT_EQ(duplex.size(), 8u);
    EXPECT_EQ(duplex[0], (ImposedSide{{kBlank, 1}}));
    EXPECT_EQ(duplex[1], (ImposedSide{{2, kBlank}, true}));
    EXPECT_THROW(job.sides(SheetSet::Backs, std::vector{4}), std::out_of_range);
}

// Pages 1..6 at 4 per sheet: the second sheet has a front (4, 3) and no back of its own.
TEST(SheetJob, GivesALastSheetWithoutABackABlankOneWhereTheBacksStart) {
    SheetJob job(layoutOf({1, 6, 4, true}), "book.pdf", 6);
    EXPECT_EQ(job.sides(SheetSet::Fronts), (std::vector<ImposedSide>{{{6, 1}}, {{4, 3}}}));
    EXPECT_EQ(job.sides(SheetSet::Backs), (std::vector<ImposedSide>{{}, {{2, 5}}}));
    // Lines asked for are exactly those lines.
    EXPECT_EQ(job.sides(SheetSet::Backs, std::vector{0}), (std::vector<ImposedSide>{{{2, 5}}}));
    job.setOptions({.turnBacks = true});
    EXPECT_EQ(job.sides(SheetSet::Backs), (std::vector<ImposedSide>{{{}, true}, {{2, 5}, true}}));
    EXPECT_EQ(job.sides(SheetSet::Duplex),
              (std::vector<ImposedSide>{{{6, 1}}, {{2, 5}, true}, {{4, 3}}, {}}));
    // One-sided jobs have no backs at all.
    EXPECT_TRUE(SheetJob(layoutOf({1, 6, 4, false}), "book.pdf", 6).sides(SheetSet::Backs).empty());
}

// The backs in the order a printer takes the stack of fronts back: in sheet order (Same) they
// are the back list's sequence turned round, the given lines too and the blank back of a last
// sheet without one last. The fronts, the duplex document and the count of blank sheets stay.
TEST(SheetJob, PutsTheBacksInTheOrderThePrinterTakesTheStackBackIn) {
    struct Case {
        const char* name;
        Job layout;
        std::int32_t documentPages;
        bool turnBacks;
        std::optional<std::vector<int>> lines;
        std::vector<ImposedSide> reverse;
        std::vector<ImposedSide> same;
    };
    const Case cases[] = {
        {"a last sheet without a back, turned",
         {1, 6, 4, true},
         6,
         true,
         std::nullopt,
         {{{}, true}, {{2, 5}, true}},
         {{{2, 5}, true}, {{}, true}}},
        {"padded past the document's end",
         {1, 16, 4, true},
         14,
         false,
         std::nullopt,
         {{{8, 9}}, {{6, 11}}, {{4, 13}}, {{2, kBlank}}},
         {{{2, kBlank}}, {{4, 13}}, {{6, 11}}, {{8, 9}}}},
        {"selected lines",
         {1, 16, 4, true},
         16,
         false,
         std::vector{0, 2},
         {{{8, 9}}, {{4, 13}}},
         {{{4, 13}}, {{8, 9}}}},
        {"one page a side", {1, 3, 2, true}, 3, false, std::nullopt, {{}, {{2}}}, {{{2}}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetJob job(layoutOf(c.layout), "book.pdf", c.documentPages, {.turnBacks = c.turnBacks});
        const std::vector<ImposedSide> fronts = job.sides(SheetSet::Fronts, c.lines);
        const std::vector<ImposedSide> duplex = job.sides(SheetSet::Duplex);
        const int blank = job.blankSheets(SheetSet::Backs, c.lines);
        EXPECT_EQ(job.sides(SheetSet::Backs, c.lines), c.reverse);
        job.setOptions({.turnBacks = c.turnBacks, .backsOrder = BacksOrder::Same});
        EXPECT_EQ(job.sides(SheetSet::Backs, c.lines), c.same);
        EXPECT_EQ(job.sides(SheetSet::Fronts, c.lines), fronts);
        EXPECT_EQ(job.sides(SheetSet::Duplex), duplex);
        EXPECT_EQ(job.blankSheets(SheetSet::Backs, c.lines), blank);
    }
}

// Pages 1..16 of a 4-page document: sheets 3 and 4 (fronts 12,5 and 10,7; backs 6,11 and
// 8,9) show no page of it.
TEST(SheetJob, CountsTheSheetsWithoutAPageOfTheDocument) {
    const SheetJob job(layoutOf({1, 16, 4, true}), "book.pdf", 4);
    struct Case {
        SheetSet set;
        std::optional<std::vector<int>> lines;
        int blank;
    };
    const Case cases[] = {
        {SheetSet::Fronts, std::nullopt, 2},      {SheetSet::Backs, std::nullopt, 2},
        {SheetSet::Duplex, std::nullopt, 2},      {SheetSet::Fronts, std::vector{2, 3}, 2},
        {SheetSet::Fronts, std::vector{0, 2}, 1}, {SheetSet::Backs, std::vector{0}, 1},
        {SheetSet::Backs, std::vector{3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.set));
        EXPECT_EQ(job.blankSheets(c.set, c.lines), c.blank);
    }
    EXPECT_EQ(SheetJob(layoutOf({1, 16, 4, true}), "book.pdf", 16).blankSheets(SheetSet::Fronts),
              0);
}

// One sheet alone, as a preview shows it: its front and its back as the job prints them,
// pages past the document's end blank, the back turned for a stack fed back by hand but never
// in a duplex job, an empty back for a sheet without one.
TEST(SheetJob, GivesOneSheetsTwoSidesAsTheJobPrintsThem) {
    struct Case {
        Job layout;
        std::int32_t documentPages;
        bool turnBacks, duplex;
        int sheet;
        ImposedSide front, back;
    };
    const Case cases[] = {
        {{1, 16, 4, true}, 16, false, false, 0, {{16, 1}}, {{2, 15}}},
        {{1, 16, 4, true}, 16, false, false, 3, {{10, 7}}, {{8, 9}}},
        {{1, 16, 4, true}, 14, true, false, 0, {{kBlank, 1}}, {{2, kBlank}, true}},
        {{1, 16, 4, true}, 16, true, true, 1, {{14, 3}}, {{4, 13}}},
        {{1, 6, 4, true}, 6, true, false, 1, {{4, 3}}, {{}, true}},
        {{1, 11, 4, false}, 11, true, false, 2, {{9, 10, 11}}, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layout.lastPage) + " pages, sheet " +
                     std::to_string(c.sheet) + (c.turnBacks ? ", turned" : "") +
                     (c.duplex ? ", duplex" : ""));
        SheetJob job(layoutOf(c.layout), "book.pdf", c.documentPages,
                     {.turnBacks = c.turnBacks, .duplex = c.duplex});
        EXPECT_EQ(sheetSides(job, c.sheet), (std::vector<ImposedSide>{c.front, c.back}));
        EXPECT_THROW(sheetSides(job, job.layout().sheetCount()), std::out_of_range);
        EXPECT_THROW(sheetSides(job, -1), std::out_of_range);
    }
}

class WriteSheets : public testing::Test {
protected:
    void SetUp() override {
        test::makeNumberedPdf(m_dir.path() / "book.pdf",
                              std::vector<test::PageShape>(8, {419.53, 595.28, 0}));
    }

    SheetJob bookletJob(const SourceDocument& source) const {
        return SheetJob(layoutOf({1, 8, 4, true}), source.path(), source.pageCount());
    }

    TempDir m_dir;
    TempDir m_out;
};

TEST_F(WriteSheets, WritesEveryFileWithItsSheets) {
    SourceDocument source((m_dir.path() / "book.pdf").string());
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    const WrittenSheets written =
        writeSheets(bookletJob(source), source, m_out.path(), false, [&](auto done, auto total) {
            reports.emplace_back(done, total);
            return true;
        });
    EXPECT_THAT(written.files, ElementsAre(m_out.path() / "book-sheets-front.pdf",
                                           m_out.path() / "book-sheets-back.pdf"));
    EXPECT_TRUE(written.notes.empty());
    EXPECT_THAT(test::shownPages(written.files[0]), ElementsAre("8 1", "6 3"));
    EXPECT_THAT(test::shownPages(written.files[1]), ElementsAre("4 5", "2 7"));
    // Both files are one piece of work, reported to its end.
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back().first, reports.back().second);
}

TEST_F(WriteSheets, WritesNothingWhenCancelledOrRefused) {
    SourceDocument source((m_dir.path() / "book.pdf").string());
    // Cancelled while the second file is written: the first is not left behind either.
    try {
        writeSheets(bookletJob(source), source, m_out.path(), false,
                    [](std::int64_t done, std::int64_t total) { return done < total * 3 / 4; });
        ADD_FAILURE() << "not cancelled";
    } catch (const SheetError& e) {
        EXPECT_EQ(e.failure(), Failure::Cancelled);
    }
    EXPECT_TRUE(test::namesIn(m_out.path()).empty());

    // A file of the backs' name is kept unless it may be replaced, and then no front appears.
    std::ofstream(m_out.path() / "book-sheets-back.pdf") << "earlier";
    try {
        writeSheets(bookletJob(source), source, m_out.path(), false);
        ADD_FAILURE() << "replaced";
    } catch (const SheetError& e) {
        EXPECT_EQ(e.failure(), Failure::TargetExists);
        EXPECT_THAT(e.what(), testing::HasSubstr("book-sheets-back.pdf"));
        EXPECT_THAT(e.what(), testing::Not(testing::HasSubstr("--force")));
    }
    EXPECT_THAT(test::namesIn(m_out.path()), ElementsAre("book-sheets-back.pdf"));
    writeSheets(bookletJob(source), source, m_out.path(), true);
    EXPECT_THAT(test::shownPages(m_out.path() / "book-sheets-back.pdf"), ElementsAre("4 5", "2 7"));
}

// The sheets are made from the document that was opened: one replaced by a rename still gives
// its pages; one written over in place is refused, never made into blank sheets.
TEST_F(WriteSheets, MakesTheOpenedVersionOrRefusesOneWrittenOver) {
    const fs::path path = m_dir.path() / "book.pdf";
    const fs::path other = m_dir.path() / "other.pdf";
    test::makeNumberedPdf(other, std::vector<test::PageShape>(3, {595, 842, 0}));
    {
        SourceDocument source(path.string());
        fs::rename(other, path);
        writeSheets(bookletJob(source), source, m_out.path(), false);
        EXPECT_THAT(test::shownPages(m_out.path() / "book-sheets-front.pdf"),
                    ElementsAre("8 1", "6 3"));
    }
    fs::remove_all(m_out.path() / "book-sheets-front.pdf");
    fs::remove_all(m_out.path() / "book-sheets-back.pdf");
    SourceDocument source(path.string());
    test::makeNumberedPdf(other, std::vector<test::PageShape>(8, {595, 842, 0}));
    // Written over as cp does it: the same file, truncated and filled anew.
    std::ifstream in(other, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.str() << "\n% later\n";
    KeptJobs unused(m_out.path());
    for (const auto& work : std::vector<std::function<void()>>{
             [&] { writeSheets(bookletJob(source), source, m_out.path(), false); },
             [&] {
                 printSheets(unused.service(), bookletJob(source), source, "office",
                             SheetSet::Fronts);
             },
         }) {
        try {
            work();
            ADD_FAILURE() << "made from a changed file";
        } catch (const SheetError& e) {
            EXPECT_EQ(e.failure(), Failure::DocumentChanged);
            EXPECT_THAT(e.what(), testing::HasSubstr("изменился на диске"));
        }
    }
    EXPECT_TRUE(test::namesIn(m_out.path()).empty());
    EXPECT_TRUE(unused.jobs.empty());
}

TEST_F(WriteSheets, PrintingSidesWithoutPagesIsRefusedBeforeAnyPrinterIsAsked) {
    SourceDocument source((m_dir.path() / "book.pdf").string());
    const SheetJob oneSided(layoutOf({1, 8, 4, false}), source.path(), source.pageCount());
    KeptJobs printing(m_out.path());
    try {
        printSheets(printing.service(), oneSided, source, "office", SheetSet::Backs);
        ADD_FAILURE() << "printed";
    } catch (const SheetError& e) {
        EXPECT_EQ(e.failure(), Failure::NothingToPrint);
    }
    EXPECT_TRUE(printing.jobs.empty());
}

// A job of more sides than one job may hold, copies included, is refused before a page is
// made or a printer asked, saying the figure and the limit; one at the limit is printed.
TEST_F(WriteSheets, PrintingMoreSidesThanAJobHoldsIsRefusedBeforeAnyPageIsMade) {
    SourceDocument source((m_dir.path() / "book.pdf").string());
    SheetJob job = bookletJob(source);  // two fronts a set
    job.setOptions({.copies = kMaxCopies});
    KeptJobs printing(m_out.path());
    EXPECT_EQ(printSheets(printing.service(), job, source, "office", SheetSet::Fronts), 1);
    const SheetJob big(layoutOf({1, 200000, 2, false}), source.path(), source.pageCount());
    SheetJob many = big;
    many.setOptions({.copies = 2});
    try {
        printSheets(printing.service(), many, source, "office", SheetSet::Fronts);
        ADD_FAILURE() << "printed";
    } catch (const SheetError& e) {
        EXPECT_EQ(e.failure(), Failure::TooManySides);
        EXPECT_THAT(e.what(), testing::HasSubstr("200000 сторон листов"));
        EXPECT_THAT(e.what(), testing::HasSubstr("не больше 100000"));
    }
    EXPECT_EQ(printing.jobs.size(), 1u);
}

// What the print service is handed: one job named after the set, on the job's paper, one-sided
// or the duplex document over the edge its sheets turn on, its document the set's sides as
// often as the copies ask, the backs' lines in the order asked.
TEST_F(WriteSheets, PrintsASetAsOneJobThroughTheServiceItIsHanded) {
    SourceDocument source((m_dir.path() / "book.pdf").string());
    struct Case {
        SheetSet set;
        int copies;
        std::optional<std::vector<int>> lines;
        const char* title;
        JobSides sides;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {SheetSet::Fronts, 2, {}, "book-sheets-front", JobSides::OneSided,
         {"8 1", "6 3", "8 1", "6 3"}},
        {SheetSet::Backs, 1, std::vector{1, 0}, "book-sheets-back", JobSides::OneSided,
         {"2 7", "4 5"}},
        {SheetSet::Duplex, 1, {}, "book-sheets-duplex", JobSides::TwoSidedShortEdge,
         {"8 1", "2 7", "6 3", "4 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        SheetJob job = bookletJob(source);
        job.setOptions({.paper = kPaperLetter, .copies = c.copies});
        KeptJobs printing(m_out.path());
        EXPECT_EQ(printSheets(printing.service(), job, source, "office", c.set, c.lines), 1);
        ASSERT_EQ(printing.jobs.size(), 1u);
        const KeptJobs::Kept& kept = printing.jobs[0];
        EXPECT_EQ(kept.printer, "office");
        EXPECT_EQ(kept.job.title, c.title);
        EXPECT_EQ(kept.job.paper, kPaperLetter);
        EXPECT_EQ(kept.job.sides, c.sides);
        EXPECT_EQ(test::shownPages(kept.document), c.pages);
    }
}

// The words of a page with the quarter turns they read at, in reading order.
std::vector<std::pair<std::string, int>> turnedWords(const test::TextPage& page) {
    std::vector<std::pair<std::string, int>> words;
    for (const test::PlacedWord& word : page.words) words.emplace_back(word.text, word.rotation);
    return words;
}

// One sheet alone is the sheet of the job's files, its pages turned by the job's own pages:
// two jobs over one document, one of mostly wide pages and one of mostly tall ones, take
// turns, so an orientation kept from the other job would turn the wrong pages.
TEST(SheetDocument, IsTheSheetOfTheJobsFilesWithItsPagesTurnedAsThere) {
    TempDir dir;
    const fs::path book = dir.path() / "book.pdf";
    std::vector<test::PageShape> shapes(3, {842, 595, 0});
    shapes.resize(8, {595, 842, 0});
    test::makeNumberedPdf(book, shapes);
    SourceDocument source(book.string());
    const SheetJob wide(layoutOf({1, 4, 4, true}), source.path(), source.pageCount());
    const SheetJob tall(layoutOf({3, 8, 4, true}), source.path(), source.pageCount());

    // The files of each job, written from a document of their own.
    std::map<const SheetJob*, std::vector<std::vector<test::TextPage>>> files;
    for (const SheetJob* job : {&wide, &tall}) {
        TempDir out;
        SourceDocument own(book.string());
        for (const fs::path& file : writeSheets(*job, own, out.path(), false).files) {
            files[job].push_back(test::readTextPages(file));
        }
    }
    const auto rotationOf = [](const test::TextPage& page, const std::string& text) {
        for (const test::PlacedWord& word : page.words) {
            if (word.text == text) return word.rotation;
        }
        return -1;
    };
    // Page 4 is turned into its cell among wide pages only (the first job's only sheet's
    // front, the second's first sheet's back).
    ASSERT_NE(rotationOf(files[&wide][0][0], "4"), rotationOf(files[&tall][1][1], "4"));

    const fs::path sheet = dir.path() / "sheet.pdf";
    for (const auto& [job, index] : std::vector<std::pair<const SheetJob*, int>>{
             {&wide, 0}, {&tall, 0}, {&wide, 0}, {&tall, 1}}) {
        SCOPED_TRACE((job == &wide ? "wide job, sheet " : "tall job, sheet ") +
                     std::to_string(index));
        std::ofstream(sheet, std::ios::binary | std::ios::trunc)
            << sheetDocument(*job, source, index);
        const std::vector<test::TextPage> pages = test::readTextPages(sheet);
        const auto& fronts = files[job][0];
        const auto& backs = files[job][1];
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(turnedWords(pages[0]), turnedWords(fronts.at(static_cast<std::size_t>(index))));
        // The backs file runs from the last sheet's back.
        EXPECT_EQ(turnedWords(pages[1]),
                  turnedWords(backs.at(backs.size() - 1 - static_cast<std::size_t>(index))));
    }
}

// One sheet alone, written as the preview renders it: its two sides carry the pages its
// sides name, each page inside the cell the preview marks for it (turned backs, a margin, the
// top binding's grid), and a sheet without a back gets an empty page.
TEST_F(WriteSheets, WritesOneSheetAloneWithItsPagesInTheirCells) {
    SourceDocument source((m_dir.path() / "book.pdf").string());
    struct Case {
        Job layout;
        bool turnBacks;
        Binding binding;
        double margin;
        int sheet;
    };
    const Case cases[] = {
        {{1, 8, 4, true}, false, Binding::Left, 0, 0},
        {{1, 8, 4, true}, true, Binding::Left, 30, 1},
        {{1, 8, 4, true}, true, Binding::Top, 0, 0},
        {{1, 8, 8, true}, false, Binding::Right, 20, 0},
        {{1, 6, 4, true}, false, Binding::Left, 0, 1},  // its last sheet has no back
        {{1, 7, 8, false}, false, Binding::Left, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layout.lastPage) + " pages " +
                     std::to_string(c.layout.pagesPerSheet) + " per sheet, sheet " +
                     std::to_string(c.sheet) + ", binding " +
                     std::to_string(static_cast<int>(c.binding)) + (c.turnBacks ? ", turned" : ""));
        SheetJob job(layoutOf(c.layout), source.path(), source.pageCount(),
                     {.margin = c.margin, .binding = c.binding, .turnBacks = c.turnBacks});
        const fs::path written = m_out.path() / "sheet.pdf";
        std::ofstream(written, std::ios::binary) << sheetDocument(job, source, c.sheet);
        const std::vector<test::TextPage> pages = test::readTextPages(written);
        const std::vector<ImposedSide> sides = sheetSides(job, c.sheet);
        ASSERT_EQ(pages.size(), 2u);
        const PaperSize page = sheetPage(job);
        for (std::size_t k = 0; k < 2; ++k) {
            SCOPED_TRACE(k == 0 ? "front" : "back");
            EXPECT_NEAR(pages[k].width, page.width, 0.01);
            EXPECT_NEAR(pages[k].height, page.height, 0.01);
            const std::vector<SheetRect> cells = sideCells(job, sides[k].turned);
            std::vector<std::string> found;
            for (const test::PlacedWord& word : pages[k].words) {
                // Poppler measures from the top of the page.
                const double x = (word.xMin + word.xMax) / 2;
                const double y = page.height - (word.yMin + word.yMax) / 2;
                std::string in = word.text + " outside every cell";
                for (std::size_t cell = 0; cell < sides[k].pages.size(); ++cell) {
                    const SheetRect& r = cells[cell];
                    if (x > r.left && x < r.right && y > r.bottom && y < r.top) {
                        in = word.text + " in cell " + std::to_string(cell);
                    }
                }
                found.push_back(in);
            }
            std::vector<std::string> expected;
            for (std::size_t cell = 0; cell < sides[k].pages.size(); ++cell) {
                if (const Cell& number = sides[k].pages[cell]) {
                    expected.push_back(std::to_string(*number) + " in cell " +
                                       std::to_string(cell));
                }
            }
            std::sort(found.begin(), found.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(found, expected);
        }
    }
    EXPECT_THROW(sheetDocument(bookletJob(source), source, 2), std::out_of_range);
}

}  // namespace
}  // namespace listoran::sheets
