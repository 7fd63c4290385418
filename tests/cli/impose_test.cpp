// SPDX-License-Identifier: GPL-3.0-or-later
// listoran-layout --impose: the sheets read back with Poppler, cell by cell, so that the
// pages placed on paper are checked, not the numbers they were made from.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/numbered_pdf.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace listoran::cli::test {

using namespace listoran::test;
namespace {

namespace fs = std::filesystem;
using testing::StartsWith;

// Each side of a sheet as its cells in reading order, joined by spaces: the number of the page
// standing there, "_" for an empty cell. The grid follows from the pages on one side.
std::vector<std::string> sheetCells(const fs::path& pdf, int perSide) {
    const int columns = perSide == 1 ? 1 : perSide == 8 ? 4 : 2;
    const int rows = perSide <= 2 ? 1 : 2;
    std::vector<std::string> sides;
    for (const TextPage& page : readTextPages(pdf)) {
        std::vector<std::string> cells(static_cast<std::size_t>(columns * rows), "_");
        for (const PlacedWord& w : page.words) {
            const int column = static_cast<int>((w.xMin + w.xMax) / 2 / (page.width / columns));
            const int row = static_cast<int>((w.yMin + w.yMax) / 2 / (page.height / rows));
            cells.at(static_cast<std::size_t>(row * columns + column)) = w.text;
        }
        std::string side;
        for (const std::string& cell : cells) side += (side.empty() ? "" : " ") + cell;
        sides.push_back(side);
    }
    return sides;
}

class Impose : public testing::Test {
protected:
    // A document of the given number of A4 pages, each showing its number.
    void makeDocument(int pages) {
        makeNumberedPdf(m_folder.path() / "doc.pdf",
                        std::vector<PageShape>(static_cast<std::size_t>(pages), {595, 842, 0}));
    }
    RunResult run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--impose", "doc.pdf"});
        RunSettings settings;
        settings.workingDir = m_folder.path();
        settings.timeLimit = 60;
        return runProgram(args, settings);
    }
    fs::path file(const std::string& name) const { return m_folder.path() / name; }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_folder.path())) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir m_folder;
};

TEST_F(Impose, RefusesEachBadOptionWithStatus2AndWritesNothing) {
    makeDocument(8);
    const struct {
        std::vector<std::string> args;
        const char* errStart;
    } cases[] = {
        {{"--paper", "b5", "-2"}, "listoran-layout: неизвестный размер бумаги «b5»"},
        {{"-2", "-n4", "--signature", "0"},
         "listoran-layout: в тетради может быть от 1 до 1000 листов, а не «0»"},
        {{"-n4", "--signature", "1"}, "listoran-layout: тетради (--signature) бывают только"},
        {{"-2", "-n2", "--signature", "1"}, "listoran-layout: тетради (--signature) бывают только"},
        {{"--pad"}, "listoran-layout: параметр --pad действует только при двусторонней печати"},
        {{"--turn-backs"},
         "listoran-layout: параметр --turn-backs действует только при двусторонней печати"},
        {{"--duplex"},
         "listoran-layout: параметр --duplex действует только при двусторонней печати"},
        {{"-2", "--side", "back"}, "listoran-layout: параметр --side вместе с --impose"},
        {{"--binding", "top"},
         "listoran-layout: параметр --binding действует только при двусторонней печати"},
        {{"-2", "--binding", "bottom"}, "listoran-layout: край переплёта — left, right или top"},
        {{"--backs-order", "same"},
         "listoran-layout: параметр --backs-order действует только при двусторонней печати"},
        {{"-2", "--duplex", "--backs-order", "same"},
         "listoran-layout: параметр --backs-order не сочетается с --duplex"},
        {{"-2", "--backs-order", "last"},
         "listoran-layout: порядок оборотных сторон — reverse или same, а не «last»"},
        {{"--margin", "5"}, "listoran-layout: поля — число с единицей mm, in или pt"},
        // Half the short side of A4 leaves no room on the sheet.
        {{"-2", "-n4", "--margin", "105mm"},
         "listoran-layout: поля 105 мм на каждом краю листа 297 × 210 мм не оставляют места"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_THAT(r.err, StartsWith(c.errStart));
        EXPECT_EQ(r.out, "");
    }
    const RunResult padElsewhere = runProgram({"-2", "-n4", "--pad", "1", "9"});
    EXPECT_EQ(padElsewhere.status, 2);
    EXPECT_THAT(padElsewhere.err,
                StartsWith("listoran-layout: параметр --pad действует только вместе с --impose"));
    EXPECT_EQ(files(), std::vector<std::string>{"doc.pdf"});
}

TEST_F(Impose, WritesFrontAndBackSheetsOnTheChosenPaper) {
    makeDocument(8);
    const RunResult r = run({"-2", "-n4", "--paper", "a5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "doc-sheets-front.pdf\ndoc-sheets-back.pdf\n");
    EXPECT_EQ(sheetCells(file("doc-sheets-front.pdf"), 2),
              (std::vector<std::string>{"8 1", "6 3"}));
    EXPECT_EQ(sheetCells(file("doc-sheets-back.pdf"), 2), (std::vector<std::string>{"4 5", "2 7"}));
    // Two pages side by side: a landscape A5 sheet.
    const TextPage sheet = readTextPages(file("doc-sheets-front.pdf")).at(0);
    EXPECT_NEAR(sheet.width, 595.3, 1);
    EXPECT_NEAR(sheet.height, 419.5, 1);

    const RunResult again = run({"-2", "-n4"});
    EXPECT_EQ(again.status, 2) << "existing sheets are kept without --force";
    EXPECT_EQ(run({"-2", "-n4", "--force"}).status, 0);
}

TEST_F(Impose, DuplexKeepsFrontAndBackTogetherWithAnEmptyBackForTheLastSheet) {
    makeDocument(6);  // at 4 per sheet, the last sheet has no back
    const RunResult r = run({"-2", "-n4", "--no-pad", "--duplex"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "doc-sheets-duplex.pdf\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"doc-sheets-duplex.pdf", "doc.pdf"}));
    EXPECT_EQ(sheetCells(file("doc-sheets-duplex.pdf"), 2),
              (std::vector<std::string>{"6 1", "2 5", "4 3", "_ _"}));
}

// Every sheet has its back, so that the backs fed in meet their fronts: padded by default, and
// with --no-pad a last sheet without a back of its own gets a blank one where the backs start.
TEST_F(Impose, EverySheetHasItsBack) {
    makeDocument(50);
    const RunResult padded = run({"-2", "-n4"});
    ASSERT_EQ(padded.status, 0) << padded.err;
    EXPECT_EQ(
        padded.err,
        "listoran-layout: листы дополнены до целых пустыми страницами после страницы 50: 2\n");
    const std::vector<std::string> fronts = sheetCells(file("doc-sheets-front.pdf"), 2);
    const std::vector<std::string> backs = sheetCells(file("doc-sheets-back.pdf"), 2);
    ASSERT_EQ(fronts.size(), 13u);
    ASSERT_EQ(backs.size(), 13u);
    EXPECT_EQ(fronts.front(), "_ 1");
    EXPECT_EQ(backs.back(), "2 _");

    const RunResult exact = run({"-2", "-n4", "--no-pad", "--force"});
    ASSERT_EQ(exact.status, 0) << exact.err;
    EXPECT_EQ(exact.err, "");
    const std::vector<std::string> exactFronts = sheetCells(file("doc-sheets-front.pdf"), 2);
    const std::vector<std::string> exactBacks = sheetCells(file("doc-sheets-back.pdf"), 2);
    ASSERT_EQ(exactFronts.size(), 13u);
    ASSERT_EQ(exactBacks.size(), 13u);
    EXPECT_EQ(exactFronts.front(), "50 1");
    EXPECT_EQ(exactFronts.back(), "26 25");
    EXPECT_EQ(exactBacks.front(), "_ _");  // the back of the last sheet, 26 25
    EXPECT_EQ(exactBacks.back(), "2 49");
}

// Three booklets of two sheets: the text lists and the sheets agree.
TEST_F(Impose, SignaturesInTheListsAndOnTheSheets) {
    const RunResult text = runProgram({"-2", "-n4", "--signature", "2", "1", "24"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "front: 8,1,6,3,16,9,14,11,24,17,22,19\n"
              "back: 20,21,18,23,12,13,10,15,4,5,2,7\n");

    makeDocument(24);
    const RunResult r = run({"-2", "-n4", "--signature", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sheetCells(file("doc-sheets-front.pdf"), 2),
              (std::vector<std::string>{"8 1", "6 3", "16 9", "14 11", "24 17", "22 19"}));
    EXPECT_EQ(sheetCells(file("doc-sheets-back.pdf"), 2),
              (std::vector<std::string>{"20 21", "18 23", "12 13", "10 15", "4 5", "2 7"}));
}

// 9 pages at 4 per sheet lose one without padding; padded, the blanks stay empty even though
// the document goes on after the last page.
TEST_F(Impose, PaddingFillsARefusedCountWithBlankCells) {
    makeDocument(12);
    const RunResult refused = run({"-2", "-n4", "--no-pad", "1", "9"});
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(files(), std::vector<std::string>{"doc.pdf"});

    const RunResult r = run({"-2", "-n4", "1", "9"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sheetCells(file("doc-sheets-front.pdf"), 2),
              (std::vector<std::string>{"_ 1", "_ 3", "8 5"}));
    EXPECT_EQ(sheetCells(file("doc-sheets-back.pdf"), 2),
              (std::vector<std::string>{"6 7", "4 9", "2 _"}));
}

// The binding places the pages of a line: mirrored for a booklet bound at the right, one above
// the other for one bound at the top; a margin keeps every edge of every sheet free.
TEST_F(Impose, TheBindingPlacesThePagesAndTheMarginKeepsTheEdgesFree) {
    makeDocument(8);
    const RunResult right = run({"-2", "-n4", "--binding", "right", "--margin", "10mm"});
    ASSERT_EQ(right.status, 0) << right.err;
    EXPECT_EQ(sheetCells(file("doc-sheets-front.pdf"), 2),
              (std::vector<std::string>{"1 8", "3 6"}));
    EXPECT_EQ(sheetCells(file("doc-sheets-back.pdf"), 2), (std::vector<std::string>{"5 4", "7 2"}));
    constexpr double kTenMm = 72 / 2.54;
    for (const char* name : {"doc-sheets-front.pdf", "doc-sheets-back.pdf"}) {
        for (const TextPage& sheet : readTextPages(file(name))) {
            for (const PlacedWord& w : sheet.words) {
                EXPECT_GE(std::min(w.xMin, w.yMin), kTenMm) << name << " " << w.text;
                EXPECT_LE(w.xMax, sheet.width - kTenMm) << name << " " << w.text;
                EXPECT_LE(w.yMax, sheet.height - kTenMm) << name << " " << w.text;
            }
        }
    }

    const RunResult top = run({"-2", "-n4", "--binding", "top", "--duplex"});
    ASSERT_EQ(top.status, 0) << top.err;
    // Read row by row: one page above the other on an upright sheet.
    EXPECT_EQ(shownPages(file("doc-sheets-duplex.pdf")),
              (std::vector<std::string>{"8 1", "2 7", "6 3", "4 5"}));
    const TextPage sheet = readTextPages(file("doc-sheets-duplex.pdf")).at(0);
    EXPECT_LT(sheet.width, sheet.height);
    EXPECT_LT(sheet.words.at(0).xMax, sheet.width / 2);
}

// Turned, a side reads backwards: its first page stands in the last cell.
TEST_F(Impose, TurnBacksTurnsOnlyTheBacks) {
    makeDocument(8);
    const RunResult r = run({"-2", "-n8", "--turn-backs"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sheetCells(file("doc-sheets-front.pdf"), 4), (std::vector<std::string>{"7 8 1 2"}));
    EXPECT_EQ(sheetCells(file("doc-sheets-back.pdf"), 4), (std::vector<std::string>{"6 5 4 3"}));
}

// For a printer that takes the stack back as it gave it, the backs go in sheet order: the first
// sheet's back first and the blank back of a last sheet without one last, each turned when asked.
// The fronts stay as they are.
TEST_F(Impose, TheBacksOrderPutsTheBacksInSheetOrder) {
    makeDocument(10);
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> fronts, backs;
    } cases[] = {
        {{"-n4", "--no-pad", "1", "6", "--backs-order", "same"}, {"6 1", "4 3"}, {"2 5", "_ _"}},
        {{"-n4", "--no-pad", "1", "6", "--backs-order", "same", "--turn-backs"},
         {"6 1", "4 3"},
         {"5 2", "_ _"}},
        {{"-n4", "--backs-order", "same", "--turn-backs"},
         {"_ 1", "10 3", "8 5"},
         {"_ 2", "9 4", "7 6"}},
        {{"-n4", "--backs-order", "reverse", "--turn-backs"},
         {"_ 1", "10 3", "8 5"},
         {"7 6", "9 4", "_ 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args{"-2", "--force"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(sheetCells(file("doc-sheets-front.pdf"), 2), c.fronts);
        EXPECT_EQ(sheetCells(file("doc-sheets-back.pdf"), 2), c.backs);
    }
}

}  // namespace
}  // namespace listoran::cli::test
