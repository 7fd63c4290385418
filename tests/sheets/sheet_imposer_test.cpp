// SPDX-License-Identifier: GPL-3.0-or-later
// Imposed sheets read back with Poppler: which page stands in which cell of which side, how
// large, and which way up; what the documents share; progress, cancelling and failures.

#include "sheets/sheet_imposer.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>
#include <stdexcept>

#include "sheets/sheet_error.h"
#include "tests/support/numbered_pdf.h"
#include "tests/support/temp_dir.h"

namespace listoran::sheets::test {

using namespace listoran::test;

constexpr Cell kBlank = std::nullopt;
namespace {

namespace fs = std::filesystem;

constexpr double kTolerance = 0.5;  // points

// Pages of every kind a sheet meets: smaller and larger than a cell, wide and tall, and one
// turned by its own /Rotate, which must stay as it is.
const std::vector<PageShape> kShapeCycle{
    {420, 595, 0}, {842, 595, 0}, {200, 200, 0}, {300, 900, 0}, {595, 420, 90}};

std::vector<PageShape> shapes(int pages) {
    std::vector<PageShape> out;
    for (int k = 0; k < pages; ++k) out.push_back(kShapeCycle[k % kShapeCycle.size()]);
    return out;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A cell in Poppler's coordinates, from the top left of the sheet.
struct Cell {
    double x, y, width, height;
};

// Where a word of a source page must stand: the page, turned a quarter counter-clockwise when
// `quarterTurned` (its top to the left), scaled to the largest size that fits the cell and
// centred in it, then the whole sheet turned by 180° for a turned side.
PlacedWord expectedWord(const TextPage& source, const PlacedWord& word, const Cell& cell,
                        const TextPage& sheet, bool turned, bool quarterTurned = false) {
    PlacedWord w = word;
    double width = source.width;
    double height = source.height;
    if (quarterTurned) {
        // (x, y) from the top left goes to (y, width - x) on the page turned counter-clockwise.
        w = {word.text, word.yMin, source.width - word.xMax, word.yMax, source.width - word.xMin};
        std::swap(width, height);
    }
    const double s = std::min(cell.width / width, cell.height / height);
    const double x = cell.x + (cell.width - s * width) / 2;
    const double y = cell.y + (cell.height - s * height) / 2;
    w = {w.text, x + s * w.xMin, y + s * w.yMin, x + s * w.xMax, y + s * w.yMax};
    if (turned) {
        w = {w.text, sheet.width - w.xMax, sheet.height - w.yMax, sheet.width - w.xMin,
             sheet.height - w.yMin};
    }
    return w;
}

void expectAt(const PlacedWord& got, const PlacedWord& want) {
    SCOPED_TRACE("page " + want.text);
    EXPECT_NEAR(got.xMin, want.xMin, kTolerance);
    EXPECT_NEAR(got.yMin, want.yMin, kTolerance);
    EXPECT_NEAR(got.xMax, want.xMax, kTolerance);
    EXPECT_NEAR(got.yMax, want.yMax, kTolerance);
}

// The pages of a document as Poppler shows them: its size before /Rotate swapped for a page
// turned by a quarter, so that width and height are those a viewer shows.
std::vector<TextPage> shownSourcePages(const fs::path& path, const std::vector<PageShape>& made) {
    std::vector<TextPage> source = readTextPages(path);
    for (std::size_t k = 0; k < source.size(); ++k) {
        if (made[k].rotate % 180 != 0) std::swap(source[k].width, source[k].height);
    }
    return source;
}

struct ModeCase {
    const char* name;
    std::int32_t perSheet;
    bool twoSided;
    int documentPages;
    PaperSize paper;
    int columns;  // the grid a side must show
    int rows;
    std::vector<ImposedSide> sides;
    Binding binding = Binding::Left;
    // Where the pages of a line stand, row by row from the top left: the cell of the line's
    // first page, of its second... Empty: in the line's order.
    std::vector<int> cellOfPosition = {};
    // The sheet stands wider than high; unset: when the grid has more columns than rows.
    std::optional<bool> landscape = std::nullopt;
    double margin = 0;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ImposedModes : public testing::TestWithParam<ModeCase> {};

constexpr bool kTurned = true;
constexpr auto kRight = Binding::Right;
constexpr auto kTop = Binding::Top;
// The cells of a 2 x 1 and of a 2 x 2 grid filled right to left, and of a 2 x 2 grid filled
// column by column.
const std::vector<int> kMirrored2{1, 0};
const std::vector<int> kMirrored4{1, 0, 3, 2};
const std::vector<int> kByColumns4{0, 2, 1, 3};

// The sides are layout lines of each mode: one-sided in page order with a short last line;
// two-sided the fronts then the backs in the order of the back list. Each two-sided mode has
// each binding, with its backs turned or not.
const ModeCase kModeCases[] = {
    {"OneSided2", 2, false, 5, kPaperA4, 2, 1, {{{1, 2}}, {{3, 4}}, {{5}}}},
    {"OneSided4", 4, false, 10, kPaperA4, 2, 2, {{{1, 2, 3, 4}}, {{5, 6, 7, 8}}, {{9, 10}}}},
    {"OneSided8", 8, false, 9, kPaperLetter, 4, 2, {{{1, 2, 3, 4, 5, 6, 7, 8}}, {{9}}}},
    // One-sided sheets have no binding: they read as any n-up sheet.
    {"OneSided4RightIsLeft", 4, false, 4, kPaperA4, 2, 2, {{{1, 2, 3, 4}}}, kRight},
    {"TwoSided2", 2, true, 5, kPaperA4, 1, 1, {{{1}}, {{3}}, {{5}}, {{4}}, {{2}}}},
    {"TwoSided2Turned", 2, true, 4, kPaperA4, 1, 1, {{{1}}, {{3}}, {{4}, kTurned}, {{2}, kTurned}}},
    {"TwoSided2Right", 2, true, 4, kPaperA4, 1, 1, {{{1}}, {{3}}, {{4}}, {{2}}}, kRight},
    {"TwoSided2TopTurned",
     2,
     true,
     4,
     kPaperA4,
     1,
     1,
     {{{1}}, {{3}}, {{4}, kTurned}, {{2}, kTurned}},
     kTop},
    {"TwoSided4",
     4,
     true,
     16,
     kPaperA4,
     2,
     1,
     {{{16, 1}},
      {{14, 3}},
      {{12, 5}},
      {{10, 7}},
      {{8, 9}, kTurned},
      {{6, 11}, kTurned},
      {{4, 13}, kTurned},
      {{2, 15}, kTurned}}},
    {"TwoSided4Right",
     4,
     true,
     8,
     kPaperA4,
     2,
     1,
     {{{8, 1}}, {{6, 3}}, {{4, 5}}, {{2, 7}}},
     kRight,
     kMirrored2},
    {"TwoSided4RightTurned",
     4,
     true,
     8,
     kPaperA4,
     2,
     1,
     {{{8, 1}}, {{4, 5}, kTurned}},
     kRight,
     kMirrored2},
    {"TwoSided4Top",
     4,
     true,
     8,
     kPaperA4,
     1,
     2,
     {{{8, 1}}, {{6, 3}}, {{4, 5}}, {{2, 7}}},
     kTop,
     {},
     false},
    {"TwoSided4TopTurned",
     4,
     true,
     8,
     kPaperLetter,
     1,
     2,
     {{{8, 1}}, {{4, 5}, kTurned}},
     kTop,
     {},
     false},
    {"TwoSided8", 8, true, 8, kPaperA4, 2, 2, {{{7, 8, 1, 2}}, {{3, 4, 5, 6}, kTurned}}},
    {"TwoSided8Right",
     8,
     true,
     16,
     kPaperA4,
     2,
     2,
     {{{15, 16, 1, 2}}, {{7, 8, 9, 10}}},
     kRight,
     kMirrored4},
    {"TwoSided8RightTurned",
     8,
     true,
     16,
     kPaperA4,
     2,
     2,
     {{{15, 16, 1, 2}}, {{7, 8, 9, 10}, kTurned}},
     kRight,
     kMirrored4},
    {"TwoSided8Top",
     8,
     true,
     16,
     kPaperA4,
     2,
     2,
     {{{15, 16, 1, 2}}, {{7, 8, 9, 10}}},
     kTop,
     kByColumns4,
     true},
    {"TwoSided8TopTurned",
     8,
     true,
     16,
     kPaperA4,
     2,
     2,
     {{{15, 16, 1, 2}}, {{3, 4, 13, 14}, kTurned}},
     kTop,
     kByColumns4,
     true},
    // 6 pages padded to 8: the blank cells stay empty.
    {"TwoSided4Padded",
     4,
     true,
     6,
     kPaperA4,
     2,
     1,
     {{{kBlank, 1}}, {{6, 3}}, {{4, 5}}, {{2, kBlank}}}},
    {"TwoSided8Padded",
     8,
     true,
     10,
     kPaperA4,
     2,
     2,
     {{{kBlank, kBlank, 1, 2}},
      {{kBlank, kBlank, 5, 6}},
      {{7, 8, 9, 10}, kTurned},
      {{3, 4, kBlank, kBlank}, kTurned}}},
    {"TwoSided8TopPadded",
     8,
     true,
     10,
     kPaperA4,
     2,
     2,
     {{{kBlank, kBlank, 1, 2}}, {{3, 4, kBlank, kBlank}, kTurned}},
     kTop,
     kByColumns4,
     true},
    // For a duplexer: the last sheet has no back, so its back is an empty page.
    {"Duplex4WithoutLastBack", 4, true, 6, kPaperA4, 2, 1, {{{6, 1}}, {{2, 5}}, {{4, 3}}, {}}},
    // Margins: the cells share the sheet within them, on fronts and turned backs alike.
    {"OneSided8Margin", 8, false, 8, kPaperA4, 4, 2, {{{1, 2, 3, 4, 5, 6, 7, 8}}}, {}, {}, {}, 20},
    {"TwoSided4RightMargin",
     4,
     true,
     4,
     kPaperA4,
     2,
     1,
     {{{4, 1}}, {{2, 3}, kTurned}},
     kRight,
     kMirrored2,
     {},
     5 * kPointsPerMm},
    {"TwoSided8TopMargin",
     8,
     true,
     8,
     kPaperLetter,
     2,
     2,
     {{{7, 8, 1, 2}}, {{3, 4, 5, 6}, kTurned}},
     kTop,
     kByColumns4,
     true,
     36},
};

INSTANTIATE_TEST_SUITE_P(Modes, ImposedModes, testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every page stays upright here (pages are not turned into their cells): where each stands is
// the grid's and the binding's.
TEST_P(ImposedModes, EachSideShowsItsPagesInTheirCellsScaledCentredAndTurnedIfAsked) {
    const ModeCase& c = GetParam();
    TempDir folder;
    const fs::path sourcePath = folder.path() / "source.pdf";
    const std::vector<PageShape> sourceShapes = shapes(c.documentPages);
    makeNumberedPdf(sourcePath, sourceShapes);
    const std::vector<TextPage> source = shownSourcePages(sourcePath, sourceShapes);
    ASSERT_EQ(source.size(), sourceShapes.size());

    QPDF pdf;
    pdf.processFile(sourcePath.c_str());
    SheetSettings settings{c.perSheet, c.twoSided, {}};
    settings.options.paper = c.paper;
    settings.options.binding = c.binding;
    settings.options.turnPages = false;
    settings.options.margin = c.margin;
    SheetImposer imposer(pdf, "source.pdf", settings);
    std::string bytes;
    ASSERT_TRUE(imposer.write(c.sides, bytes));
    const fs::path sheetsPath = folder.path() / "sheets.pdf";
    writeFile(sheetsPath, bytes);
    const std::vector<TextPage> sheets = readTextPages(sheetsPath);
    ASSERT_EQ(sheets.size(), c.sides.size());
    // A landscape sheet is a landscape box, not a portrait one turned by the viewer.
    QPDF written;
    written.processMemoryFile("sheets", bytes.data(), bytes.size());
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(written).getAllPages()) {
        EXPECT_FALSE(page.getObjectHandle().hasKey("/Rotate"));
    }

    const bool landscape = c.landscape.value_or(c.columns > c.rows);
    const double longSide = std::max(c.paper.width, c.paper.height);
    const double shortSide = std::min(c.paper.width, c.paper.height);
    for (std::size_t k = 0; k < sheets.size(); ++k) {
        SCOPED_TRACE("side " + std::to_string(k + 1));
        const TextPage& sheet = sheets[k];
        EXPECT_NEAR(sheet.width, landscape ? longSide : shortSide, 0.01);
        EXPECT_NEAR(sheet.height, landscape ? shortSide : longSide, 0.01);

        const ImposedSide& side = c.sides[k];
        std::vector<std::string> expected;
        for (const auto& p : side.pages) {
            if (p) expected.push_back(std::to_string(*p));
        }
        std::vector<std::string> found;
        for (const PlacedWord& w : sheet.words) {
            found.push_back(w.text);
            // Nothing within the margin.
            EXPECT_GE(std::min(w.xMin, w.yMin), c.margin - kTolerance) << w.text;
            EXPECT_LE(w.xMax, sheet.width - c.margin + kTolerance) << w.text;
            EXPECT_LE(w.yMax, sheet.height - c.margin + kTolerance) << w.text;
        }
        EXPECT_THAT(found, testing::UnorderedElementsAreArray(expected));

        const double cellWidth = (sheet.width - 2 * c.margin) / c.columns;
        const double cellHeight = (sheet.height - 2 * c.margin) / c.rows;
        for (std::size_t position = 0; position < side.pages.size(); ++position) {
            if (!side.pages[position]) continue;
            const std::int32_t p = *side.pages[position];
            const TextPage& page = source[static_cast<std::size_t>(p - 1)];
            ASSERT_EQ(page.words.size(), 1u);
            const int cell =
                c.cellOfPosition.empty() ? static_cast<int>(position) : c.cellOfPosition[position];
            const Cell box{c.margin + (cell % c.columns) * cellWidth,
                           c.margin + (cell / c.columns) * cellHeight, cellWidth, cellHeight};
            const PlacedWord want = expectedWord(page, page.words[0], box, sheet, side.turned);
            for (const PlacedWord& got : sheet.words) {
                if (got.text == want.text) expectAt(got, want);
            }
        }
    }
}

// How Poppler reads the number of an upright page turned a quarter counter-clockwise: running
// up.
constexpr int kUpwards = 3;

struct TurnCase {
    const char* name;
    std::vector<PageShape> shapes;
    std::int32_t perSheet;
    Binding binding;
    std::vector<ImposedSide> sides;
    std::set<std::int32_t> turnedPages;  // the pages that must stand turned in their cells
    bool turnPages = true;
    std::int32_t firstPage = 0;  // the job's pages
    std::int32_t lastPage = 0;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class TurnedPages : public testing::TestWithParam<TurnCase> {};

constexpr PageShape kTall{420, 595, 0};
constexpr PageShape kWide{842, 595, 0};

const TurnCase kTurnCases[] = {
    // A wide table in a book: turned on a front and on a turned back alike.
    {"WidePagesInATallBook",
     {kTall, kWide, kWide, kTall, kTall, kTall, kTall, kTall},
     4,
     Binding::Left,
     {{{8, 1}}, {{6, 3}}, {{4, 5}, kTurned}, {{2, 7}, kTurned}},
     {2, 3}},
    {"WidePageRightBound", {kTall, kTall, kWide, kTall}, 8, Binding::Right, {{{3, 4, 1, 2}}}, {3}},
    // A tall page among wide ones bound at the top, on the sheet of wide cells.
    {"TallPageInAWideDocumentTopBound",
     {kWide, {595, 842, 0}, kWide, kWide},
     4,
     Binding::Top,
     {{{4, 1}}, {{2, 3}, kTurned}},
     {2}},
    {"TallPageInAWideDocumentTopBound8",
     {kWide, kWide, kWide, kTall, kWide, kWide, kWide, kWide},
     8,
     Binding::Top,
     {{{7, 8, 1, 2}}, {{3, 4, 5, 6}, kTurned}},
     {4}},
    // Wide as a viewer shows it: a tall box turned by its /Rotate.
    {"PageWideByItsRotate",
     {kTall, {420, 595, 90}, kTall, {420, 595, 270}},
     4,
     Binding::Left,
     {{{4, 1}}, {{2, 3}}},
     {2, 4}},
    {"NoneWhenAskedNot",
     {kTall, kWide, kTall, kTall},
     4,
     Binding::Left,
     {{{4, 1}}, {{2, 3}}},
     {},
     false},
    // Most pages of the job, not of the document: pages 4 and 5 of a wide document are
    // its tall part, and stand as they are.
    {"MostPagesOfTheJob",
     {kWide, kWide, kWide, kTall, kTall},
     2,
     Binding::Left,
     {{{4}}, {{5}}},
     {},
     true,
     4,
     5},
    {"MostPagesOfTheWholeDocument",
     {kWide, kWide, kWide, kTall, kTall},
     2,
     Binding::Left,
     {{{4}}, {{5}}},
     {4, 5}},
};

INSTANTIATE_TEST_SUITE_P(Turns, TurnedPages, testing::ValuesIn(kTurnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(TurnedPages, APageStandingTheOtherWayIsTurnedCounterClockwiseToFillItsCell) {
    const TurnCase& c = GetParam();
    TempDir folder;
    const fs::path sourcePath = folder.path() / "source.pdf";
    makeNumberedPdf(sourcePath, c.shapes);
    const std::vector<TextPage> source = shownSourcePages(sourcePath, c.shapes);

    QPDF pdf;
    pdf.processFile(sourcePath.c_str());
    SheetSettings settings{c.perSheet, true, {}};
    settings.options.binding = c.binding;
    settings.options.turnPages = c.turnPages;
    settings.firstPage = c.firstPage;
    settings.lastPage = c.lastPage;
    SheetImposer imposer(pdf, "source.pdf", settings);
    std::string bytes;
    ASSERT_TRUE(imposer.write(c.sides, bytes));
    const fs::path sheetsPath = folder.path() / "sheets.pdf";
    writeFile(sheetsPath, bytes);
    const std::vector<TextPage> sheets = readTextPages(sheetsPath);
    ASSERT_EQ(sheets.size(), c.sides.size());

    // The grids of these cases, and where a line's pages stand in them.
    const bool top = c.binding == Binding::Top;
    const int columns = c.perSheet == 2 ? 1 : top && c.perSheet == 4 ? 1 : 2;
    const int rows = c.perSheet == 2 || (!top && c.perSheet == 4) ? 1 : 2;
    const auto cellOf = [&](int position) {
        if (c.binding == Binding::Right) return position % 2 == 0 ? position + 1 : position - 1;
        if (top && c.perSheet == 8) return std::vector<int>{0, 2, 1, 3}[position];
        return position;
    };
    for (std::size_t k = 0; k < sheets.size(); ++k) {
        SCOPED_TRACE("side " + std::to_string(k + 1));
        const TextPage& sheet = sheets[k];
        const ImposedSide& side = c.sides[k];
        const double cellWidth = sheet.width / columns;
        const double cellHeight = sheet.height / rows;
        for (std::size_t position = 0; position < side.pages.size(); ++position) {
            const std::int32_t p = *side.pages[position];
            const TextPage& page = source[static_cast<std::size_t>(p - 1)];
            const int cell = cellOf(static_cast<int>(position));
            const Cell box{(cell % columns) * cellWidth, (cell / columns) * cellHeight, cellWidth,
                           cellHeight};
            const bool quarterTurned = c.turnedPages.count(p) != 0;
            const PlacedWord want =
                expectedWord(page, page.words.at(0), box, sheet, side.turned, quarterTurned);
            const auto got = std::find_if(sheet.words.begin(), sheet.words.end(),
                                          [&](const PlacedWord& w) { return w.text == want.text; });
            ASSERT_NE(got, sheet.words.end()) << want.text;
            expectAt(*got, want);
            // A quarter turn more than the page shows its text, by its own /Rotate too.
            const int rotation = page.words.at(0).rotation + (quarterTurned ? kUpwards : 0);
            EXPECT_EQ(got->rotation, (rotation + (side.turned ? 2 : 0)) % 4) << want.text;
        }
    }
}

// The wide pages of a landscape document, bound at the top, stand one above the other at
// about 0.707 of their size on a sheet of the same paper; side by side they would get half.
TEST(TopBinding, WidePagesFillTheSheetTheirSideBySideCellsWouldLeaveHalfEmpty) {
    TempDir folder;
    const fs::path sourcePath = folder.path() / "source.pdf";
    makeNumberedPdf(sourcePath, std::vector<PageShape>(4, {kPaperA4.height, kPaperA4.width, 0}));
    const auto numberHeight = [&](Binding binding) {
        QPDF pdf;
        pdf.processFile(sourcePath.c_str());
        SheetImposer imposer(pdf, "source.pdf", {4, true, {.binding = binding}});
        std::string bytes;
        EXPECT_TRUE(imposer.write({{{4, 1}}}, bytes));
        writeFile(folder.path() / "sheets.pdf", bytes);
        const PlacedWord word = readTextPages(folder.path() / "sheets.pdf").at(0).words.at(0);
        return word.yMax - word.yMin;
    };
    const double full = readTextPages(sourcePath).at(0).words.at(0).yMax -
                        readTextPages(sourcePath).at(0).words.at(0).yMin;
    EXPECT_NEAR(numberHeight(Binding::Top) / full, std::sqrt(0.5), 0.01);
    EXPECT_NEAR(numberHeight(Binding::Left) / full, 0.5, 0.01);
}

TEST(Margins, AMarginThatLeavesNoRoomIsRefused) {
    TempDir folder;
    const fs::path sourcePath = folder.path() / "source.pdf";
    makeNumberedPdf(sourcePath, {kTall});
    QPDF pdf;
    pdf.processFile(sourcePath.c_str());
    // Half the short side of A4 leaves nothing; a little less leaves a strip.
    for (const double margin : {105 * kPointsPerMm, 300 * kPointsPerMm, -1.0}) {
        SheetSettings settings{2, false, {}};
        settings.options.margin = margin;
        try {
            SheetImposer imposer(pdf, "source.pdf", settings);
            ADD_FAILURE() << margin << " taken";
        } catch (const SheetError& e) {
            EXPECT_EQ(e.failure(), Failure::BadPaper);
            EXPECT_THAT(e.what(), testing::HasSubstr("не оставляют места"));
        }
    }
    SheetSettings settings{2, false, {}};
    settings.options.margin = 100 * kPointsPerMm;
    EXPECT_NO_THROW(SheetImposer(pdf, "source.pdf", settings));
}

// The source document of the remaining tests: four pages of one shape.
class SheetImposerTest : public testing::Test {
protected:
    void SetUp() override {
        m_sourcePath = m_folder.path() / "source.pdf";
        makeNumberedPdf(m_sourcePath, std::vector<PageShape>(4, {420, 595, 0}));
        m_source.processFile(m_sourcePath.c_str());
    }

    // The words of each page of an imposed document.
    std::vector<std::vector<std::string>> wordsOf(const std::string& bytes) {
        const fs::path path = m_folder.path() / "sheets.pdf";
        writeFile(path, bytes);
        std::vector<std::vector<std::string>> pages;
        for (const TextPage& page : readTextPages(path)) {
            pages.emplace_back();
            for (const PlacedWord& w : page.words) pages.back().push_back(w.text);
        }
        return pages;
    }

    TempDir m_folder;
    fs::path m_sourcePath;
    QPDF m_source;
};

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

TEST_F(SheetImposerTest, ASourcePageIsOneFormForAllItsCellsAndItsFontIsWrittenOnce) {
    SheetImposer imposer(m_source, "source.pdf", {4, false, kPaperA4});
    std::string bytes;
    ASSERT_TRUE(imposer.write({{{3, 3, 1}}, {{kBlank, 3}}}, bytes));

    QPDF written;
    written.processMemoryFile("sheets", bytes.data(), bytes.size());
    std::set<QPDFObjGen> forms;
    std::set<QPDFObjGen> fonts;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(written).getAllPages()) {
        QPDFObjectHandle xobjects = page.getObjectHandle().getKey("/Resources").getKey("/XObject");
        for (auto& [name, form] : xobjects.ditems()) {
            forms.insert(form.getObjGen());
            QPDFObjectHandle formFonts = form.getDict().getKey("/Resources").getKey("/Font");
            for (auto& [fontName, font] : formFonts.ditems()) fonts.insert(font.getObjGen());
        }
    }
    EXPECT_EQ(forms.size(), 2u);  // page 3 in three cells on two sides, page 1 once
    EXPECT_EQ(fonts.size(), 1u);
    EXPECT_THAT(wordsOf(bytes), ElementsAre(UnorderedElementsAre("3", "3", "1"), ElementsAre("3")));
}

// Sides whose pages stand alike (of one size, in the same cells) place them with the same
// operators and share one stream of them, as far as they name their forms alike (sides share
// their resources with a few neighbours, each naming its forms by its place among them); each
// side still shows its own pages.
TEST_F(SheetImposerTest, SidesThatPlaceTheirPagesAlikeShareTheirPlacements) {
    // Page 4 is wider than the others: a side with it places it otherwise.
    QPDFObjectHandle(m_source.getAllPages().at(3))
        .replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 842 595]"));
    SheetImposer imposer(m_source, "source.pdf", {2, false, kPaperA4});
    constexpr std::size_t kSides = 40;
    std::vector<ImposedSide> sides(kSides, ImposedSide{{1, 2}});
    sides[20] = {{3, 1}};
    sides[21] = {{4, 1}};
    sides[22] = {{kBlank, 2}};
    std::string bytes;
    ASSERT_TRUE(imposer.write(sides, bytes));

    QPDF written;
    written.processMemoryFile("sheets", bytes.data(), bytes.size());
    std::vector<QPDFObjGen> placements;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(written).getAllPages()) {
        placements.push_back(page.getObjectHandle().getKey("/Contents").getObjGen());
    }
    ASSERT_EQ(placements.size(), kSides);
    std::set<QPDFObjGen> distinct(placements.begin(), placements.end());
    // At most one for each place among neighbours, and two more for the wide page and the
    // blank cell.
    EXPECT_LE(distinct.size(), kSides / 2 + 2);
    // Sides 4, 20 and 36 stand at the same place among their neighbours; side 20 shows other
    // pages of the same size.
    EXPECT_EQ(std::count(placements.begin(), placements.end(), placements[20]), 3);
    EXPECT_EQ(std::count(placements.begin(), placements.end(), placements[21]), 1);
    EXPECT_EQ(std::count(placements.begin(), placements.end(), placements[22]), 1);
    const std::vector<std::vector<std::string>> words = wordsOf(bytes);
    ASSERT_EQ(words.size(), kSides);
    for (std::size_t k = 0; k < kSides; ++k) {
        SCOPED_TRACE(k);
        if (k == 20) {
            EXPECT_THAT(words[k], ElementsAre("3", "1"));
        } else if (k == 21) {
            EXPECT_THAT(words[k], ElementsAre("4", "1"));
        } else if (k == 22) {
            EXPECT_THAT(words[k], ElementsAre("2"));
        } else {
            EXPECT_THAT(words[k], ElementsAre("1", "2"));
        }
    }
}

// Printed annotations, such as filled-in form fields and stamps, are part of how a page
// prints; a form XObject of the page alone would lose them.
TEST_F(SheetImposerTest, PrintedAnnotationsStayOnTheirPageAndOthersDoNot) {
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(m_source).getAllPages().at(1);
    QPDFObjectHandle font = page.getObjectHandle().getKey("/Resources").getKey("/Font");
    QPDFObjectHandle annotations = QPDFObjectHandle::newArray();
    for (const auto& [flags, text] : {std::pair{4, "stamped"}, {0, "onscreen"}}) {
        QPDFObjectHandle appearance = QPDFObjectHandle::newStream(
            &m_source, "BT /F1 12 Tf 2 5 Td (" + std::string(text) + ") Tj ET");
        appearance.replaceDict(
            QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Form /BBox [0 0 100 20] >>"));
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", font);
        appearance.getDict().replaceKey("/Resources", resources);
        QPDFObjectHandle annotation =
            QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Stamp /Rect [50 300 150 320] /F " +
                                    std::to_string(flags) + " >>");
        QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
        ap.replaceKey("/N", appearance);
        annotation.replaceKey("/AP", ap);
        annotations.appendItem(m_source.makeIndirectObject(annotation));
    }
    page.getObjectHandle().replaceKey("/Annots", annotations);

    SheetImposer imposer(m_source, "source.pdf", {2, true, kPaperA4});
    std::string bytes;
    ASSERT_TRUE(imposer.write({{{2}}}, bytes));
    EXPECT_THAT(wordsOf(bytes), ElementsAre(UnorderedElementsAre("2", "stamped")));
}

// A wide page among tall ones is turned into its cell, and a stamp on it turns with it.
TEST_F(SheetImposerTest, PrintedAnnotationsTurnWithTheirPage) {
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(m_source).getAllPages().at(1);
    page.getObjectHandle().replaceKey("/MediaBox",
                                      QPDFObjectHandle::newFromRectangle({0, 0, 842, 595}));
    QPDFObjectHandle appearance =
        QPDFObjectHandle::newStream(&m_source, "BT /F1 12 Tf 2 5 Td (stamped) Tj ET");
    appearance.replaceDict(
        QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Form /BBox [0 0 100 20] >>"));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", page.getObjectHandle().getKey("/Resources").getKey("/Font"));
    appearance.getDict().replaceKey("/Resources", resources);
    QPDFObjectHandle annotation =
        QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Stamp /Rect [50 300 150 320] /F 4 >>");
    QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
    ap.replaceKey("/N", appearance);
    annotation.replaceKey("/AP", ap);
    QPDFObjectHandle annotations = QPDFObjectHandle::newArray();
    annotations.appendItem(m_source.makeIndirectObject(annotation));
    page.getObjectHandle().replaceKey("/Annots", annotations);

    SheetImposer imposer(m_source, "source.pdf", {2, true, kPaperA4});
    std::string bytes;
    ASSERT_TRUE(imposer.write({{{2}}}, bytes));
    writeFile(m_folder.path() / "sheets.pdf", bytes);
    const std::vector<TextPage> sheets = readTextPages(m_folder.path() / "sheets.pdf");
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].words.size(), 2u);
    const PlacedWord& number =
        sheets[0].words[0].text == "2" ? sheets[0].words[0] : sheets[0].words[1];
    const PlacedWord& stamp =
        sheets[0].words[0].text == "2" ? sheets[0].words[1] : sheets[0].words[0];
    EXPECT_EQ(number.rotation, kUpwards);
    EXPECT_EQ(stamp.rotation, kUpwards);
    // Below the number on the page, so right of it on the page turned with its top to the
    // left; and a little right of it on the page, so above it.
    EXPECT_GT(stamp.xMin, number.xMax);
    EXPECT_LT(stamp.yMax, number.yMax);
}

// A page's contents may be split over several streams, or missing on a blank page; and the
// box that a page is scaled by is its crop box, when it has one.
TEST_F(SheetImposerTest, PlacesPagesWhateverTheirContentsAndScalesThemByTheirCropBox) {
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(m_source).getAllPages();
    QPDFObjectHandle split = QPDFObjectHandle::newArray();
    split.appendItem(QPDFObjectHandle::newStream(&m_source, "BT /F1 24 Tf 10 561 Td"));
    split.appendItem(QPDFObjectHandle::newStream(&m_source, "(three) Tj ET"));
    pages[2].getObjectHandle().replaceKey("/Contents", split);
    pages[3].getObjectHandle().removeKey("/Contents");
    // The top left quarter of page 2, where its number stands.
    pages[1].getObjectHandle().replaceKey("/CropBox",
                                          QPDFObjectHandle::newFromRectangle({0, 297.5, 210, 595}));

    SheetImposer imposer(m_source, "source.pdf", {2, true, kPaperA4});
    std::string bytes;
    ASSERT_TRUE(imposer.write({{{1}}, {{2}}, {{3}}, {{4}}}, bytes));
    const fs::path path = m_folder.path() / "sheets.pdf";
    writeFile(path, bytes);
    const std::vector<TextPage> sheets = readTextPages(path);
    ASSERT_EQ(sheets.size(), 4u);
    ASSERT_EQ(sheets[0].words.size(), 1u);
    ASSERT_EQ(sheets[1].words.size(), 1u);
    EXPECT_EQ(sheets[1].words[0].text, "2");
    // Half the width and height of the page fill the same cell: twice the size.
    const auto height = [](const PlacedWord& w) { return w.yMax - w.yMin; };
    EXPECT_NEAR(height(sheets[1].words[0]), 2 * height(sheets[0].words[0]), 0.1);
    ASSERT_EQ(sheets[2].words.size(), 1u);
    EXPECT_EQ(sheets[2].words[0].text, "three");
    EXPECT_TRUE(sheets[3].words.empty());
}

// A page's one content stream is its form while the imposer lives. Two pages that share a
// stream each stand by their own box, and once the imposer is gone the stream is a content
// stream only again.
TEST_F(SheetImposerTest, PagesSharingAContentStreamStandByTheirOwnBoxesAndTheStreamIsGivenBack) {
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(m_source).getAllPages();
    QPDFObjectHandle shared = pages[1].getObjectHandle().getKey("/Contents");
    ASSERT_TRUE(shared.isStream());
    const std::set<std::string> storedKeys = shared.getDict().getKeys();
    pages[0].getObjectHandle().replaceKey("/Contents", shared);
    // The top left quarter of page 2, where its number stands.
    pages[1].getObjectHandle().replaceKey("/CropBox",
                                          QPDFObjectHandle::newFromRectangle({0, 297.5, 210, 595}));
    {
        SheetImposer imposer(m_source, "source.pdf", {2, true, kPaperA4});
        std::string bytes;
        ASSERT_TRUE(imposer.write({{{1}}, {{2}}}, bytes));
        const fs::path path = m_folder.path() / "sheets.pdf";
        writeFile(path, bytes);
        const std::vector<TextPage> sheets = readTextPages(path);
        ASSERT_EQ(sheets.size(), 2u);
        ASSERT_EQ(sheets[0].words.size(), 1u);
        ASSERT_EQ(sheets[1].words.size(), 1u);
        EXPECT_EQ(sheets[0].words[0].text, "2");
        EXPECT_EQ(sheets[1].words[0].text, "2");
        const auto height = [](const PlacedWord& w) { return w.yMax - w.yMin; };
        EXPECT_NEAR(height(sheets[1].words[0]), 2 * height(sheets[0].words[0]), 0.1);
    }
    EXPECT_EQ(shared.getDict().getKeys(), storedKeys);
}

// A page of several content streams is drawn from the streams as they are stored, never
// decoded and compressed again, with its own resources: beside a second such page with other
// resources on the same side, and beside names of its own that the side's names must not take.
TEST_F(SheetImposerTest, PagesOfSeveralContentStreamsKeepTheirStoredBytesAndTheirResources) {
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(m_source).getAllPages();
    // Compressed here, so that the sheets' bytes can be told from the writer's own.
    std::set<std::string> packed;
    const auto flateStream = [this, &packed](const std::string& text) {
        std::string data;
        Pl_String sink("packed", nullptr, data);
        Pl_Flate flate("flate", &sink, Pl_Flate::a_deflate);
        flate.writeString(text);
        flate.finish();
        packed.insert(data);
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&m_source);
        stream.replaceStreamData(data, QPDFObjectHandle::newName("/FlateDecode"),
                                 QPDFObjectHandle::newNull());
        return stream;
    };
    const QPDFObjectHandle font = m_source.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
    // Page 1 draws a form of its own named /Pg2, the name the side would give page 2.
    QPDFObjectHandle mark =
        QPDFObjectHandle::newStream(&m_source, "BT /Fm 20 Tf 10 10 Td (mark) Tj ET");
    mark.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    mark.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    mark.getDict().replaceKey("/BBox", QPDFObjectHandle::newFromRectangle({0, 0, 420, 100}));
    mark.getDict().replaceKey("/Resources", QPDFObjectHandle::parse("<< /Font << >> >>"));
    mark.getDict().getKey("/Resources").getKey("/Font").replaceKey("/Fm", font);
    for (int k : {0, 1}) {
        const std::string name = k == 0 ? "/Fa" : "/Fb";
        QPDFObjectHandle split = QPDFObjectHandle::newArray();
        split.appendItem(flateStream("BT " + name + " 24 Tf 10 561 Td"));
        split.appendItem(flateStream(std::string(k == 0 ? "(one)" : "(two)") + " Tj ET" +
                                     (k == 0 ? " /Pg2 Do" : "")));
        QPDFObjectHandle resources = QPDFObjectHandle::parse("<< /Font << >> /XObject << >> >>");
        resources.getKey("/Font").replaceKey(name, font);
        if (k == 0) resources.getKey("/XObject").replaceKey("/Pg2", mark);
        pages[k].getObjectHandle().replaceKey("/Resources", m_source.makeIndirectObject(resources));
        pages[k].getObjectHandle().replaceKey("/Contents", split);
    }

    SheetImposer imposer(m_source, "source.pdf", {2, false, kPaperA4});
    std::string bytes;
    ASSERT_TRUE(imposer.write({{{1, 2}}}, bytes));
    EXPECT_THAT(wordsOf(bytes), ElementsAre(UnorderedElementsAre("one", "mark", "two")));

    QPDF sheets;
    sheets.processMemoryFile("sheets", bytes.data(), bytes.size());
    std::set<std::string> stored;
    for (QPDFObjectHandle& stream :
         QPDFPageDocumentHelper(sheets).getAllPages().at(0).getPageContents()) {
        const std::shared_ptr<Buffer> raw = stream.getRawStreamData();
        const std::string data(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
        if (packed.count(data) != 0) stored.insert(data);
    }
    // Page 1's own two streams, byte for byte; page 2's are its form's.
    EXPECT_EQ(stored.size(), 2u);
}

// A page stands on its sheet as a viewer shows it: turned by its /Rotate as viewers read the
// value, and cut to its crop box within its media box whatever its trim box says. Page 1 of
// each case must stand exactly as page 2, which says the same in the plain way.
TEST(ImposedPageView, APageStandsAsAViewerShowsIt) {
    const struct {
        const char* name;
        int rotate;              // page 1's /Rotate
        const char* cropBox;     // page 1's, or none
        const char* trimBox;     // page 1's, or none
        int plainRotate;         // page 2's /Rotate
        const char* plainMedia;  // page 2's media box, or its own
    } cases[] = {
        {"rotate -90", -90, nullptr, nullptr, 270, nullptr},
        {"rotate 450", 450, nullptr, nullptr, 90, nullptr},
        {"rotate -270", -270, nullptr, nullptr, 90, nullptr},
        {"rotate -180", -180, nullptr, nullptr, 180, nullptr},
        {"rotate 720", 720, nullptr, nullptr, 0, nullptr},
        {"rotate 45, no multiple of 90", 45, nullptr, nullptr, 0, nullptr},
        {"crop box, top left quarter", 0, "[0 297.5 210 595]", nullptr, 0, "[0 297.5 210 595]"},
        {"crop box, turned", 90, "[0 297.5 210 595]", nullptr, 90, "[0 297.5 210 595]"},
        {"trim box within the page", 0, nullptr, "[0 297.5 210 595]", 0, nullptr},
        {"trim box within the crop box", 0, "[0 0 210 595]", "[0 297.5 210 595]", 0,
         "[0 0 210 595]"},
        {"crop box past the media box", 0, "[0 297.5 1000 1000]", nullptr, 0, "[0 297.5 420 595]"},
        {"crop box off the page", 0, "[1000 1000 2000 2000]", nullptr, 0, nullptr},
        {"crop box of no numbers", 0, "[0 0 /A 595]", nullptr, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const fs::path sourcePath = folder.path() / "source.pdf";
        makeNumberedPdf(sourcePath, {{420, 595, c.rotate}, {420, 595, c.plainRotate}});
        QPDF pdf;
        pdf.processFile(sourcePath.c_str());
        std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        if (c.cropBox) pages[0].replaceKey("/CropBox", QPDFObjectHandle::parse(c.cropBox));
        if (c.trimBox) pages[0].replaceKey("/TrimBox", QPDFObjectHandle::parse(c.trimBox));
        if (c.plainMedia) pages[1].replaceKey("/MediaBox", QPDFObjectHandle::parse(c.plainMedia));

        SheetImposer imposer(pdf, "source.pdf", {2, true, kPaperA4});
        std::string bytes;
        ASSERT_TRUE(imposer.write({{{1}}, {{2}}}, bytes));
        const fs::path sheetsPath = folder.path() / "sheets.pdf";
        writeFile(sheetsPath, bytes);
        const std::vector<TextPage> sheets = readTextPages(sheetsPath);
        ASSERT_EQ(sheets.size(), 2u);
        ASSERT_EQ(sheets[0].words.size(), 1u);
        ASSERT_EQ(sheets[1].words.size(), 1u);
        const PlacedWord& got = sheets[0].words[0];
        const PlacedWord& want = sheets[1].words[0];
        EXPECT_EQ(got.text, "1");
        EXPECT_NEAR(got.xMin, want.xMin, kTolerance);
        EXPECT_NEAR(got.yMin, want.yMin, kTolerance);
        EXPECT_NEAR(got.xMax, want.xMax, kTolerance);
        EXPECT_NEAR(got.yMax, want.yMax, kTolerance);
    }
}

// The sheets are made inside the source document while they are written: afterwards, also
// after a cancelled or failed write, the source must be the document it was.
TEST_F(SheetImposerTest, LeavesTheSourceAsItWas) {
    const QPDFObjGen root = m_source.getRoot().getObjGen();
    const auto expectSourceIntact = [&] {
        EXPECT_EQ(m_source.getRoot().getObjGen(), root);
        std::string copy;
        Pl_String pipeline("copy", nullptr, copy);
        QPDFWriter writer(m_source);
        writer.setOutputPipeline(&pipeline);
        writer.write();
        EXPECT_THAT(wordsOf(copy), ElementsAre(ElementsAre("1"), ElementsAre("2"), ElementsAre("3"),
                                               ElementsAre("4")));
    };
    SheetImposer imposer(m_source, "source.pdf", {4, true, kPaperA4});
    const std::vector<ImposedSide> sides{{{4, 1}}, {{2, 3}, kTurned}};
    std::string bytes;
    ASSERT_TRUE(imposer.write(sides, bytes));
    expectSourceIntact();
    EXPECT_FALSE(imposer.write(
        sides, bytes, [](std::int64_t done, std::int64_t total) { return done < total * 3 / 4; }));
    expectSourceIntact();
    const int full = ::open("/dev/full", O_WRONLY);
    if (full >= 0) {
        EXPECT_THROW((void)imposer.write(sides, full, "full.pdf"), SheetError);
        ::close(full);
        expectSourceIntact();
    }
    // And the next document is whole.
    bytes.clear();
    ASSERT_TRUE(imposer.write(sides, bytes));
    EXPECT_THAT(wordsOf(bytes),
                ElementsAre(UnorderedElementsAre("4", "1"), UnorderedElementsAre("2", "3")));
}

TEST_F(SheetImposerTest, ReportsProgressUpToTheTotal) {
    SheetImposer imposer(m_source, "source.pdf", {2, false, kPaperA4});
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    std::string bytes;
    ASSERT_TRUE(imposer.write({{{1, 2}}, {{3, 4}}, {{1}}}, bytes,
                              [&](std::int64_t done, std::int64_t total) {
                                  calls.emplace_back(done, total);
                                  return true;
                              }));
    ASSERT_GE(calls.size(), 4u);  // at least once per side, and at the end
    const std::int64_t total = calls.front().second;
    EXPECT_GT(total, 0);
    for (std::size_t k = 0; k < calls.size(); ++k) {
        EXPECT_EQ(calls[k].second, total);
        if (k > 0) {
            EXPECT_GE(calls[k].first, calls[k - 1].first);
        }
    }
    EXPECT_EQ(calls.back().first, total);
    EXPECT_EQ(wordsOf(bytes).size(), 3u);
}

TEST_F(SheetImposerTest, StopsWhenProgressCancels) {
    SheetImposer imposer(m_source, "source.pdf", {2, false, kPaperA4});
    const std::vector<ImposedSide> sides{{{1, 2}}, {{3, 4}}};
    // Cancelled while the sides are made, and while the document is written.
    for (const double at : {0.0, 0.75}) {
        SCOPED_TRACE(at);
        int callsAfterNo = 0;
        bool said = false;
        const auto progress = [&](std::int64_t done, std::int64_t total) {
            if (said) ++callsAfterNo;
            said = said || done >= at * total;
            return !said;
        };
        std::string bytes;
        EXPECT_FALSE(imposer.write(sides, bytes, progress));
        EXPECT_EQ(callsAfterNo, 0);

        const fs::path path = m_folder.path() / "cancelled.pdf";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        said = false;
        EXPECT_FALSE(imposer.write(sides, fd, "cancelled.pdf", progress));
        EXPECT_EQ(callsAfterNo, 0);
        // The descriptor is the caller's: still open.
        EXPECT_EQ(::close(fd), 0);
    }
}

TEST_F(SheetImposerTest, WritesToADescriptorFromItsOffsetAndLeavesItOpen) {
    SheetImposer imposer(m_source, "source.pdf", {2, true, kPaperA4});
    const fs::path path = m_folder.path() / "sheets.pdf";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(imposer.write({{{4}}, {{1}, kTurned}}, fd, "sheets.pdf"));
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    EXPECT_EQ(end, static_cast<off_t>(fs::file_size(path)));
    EXPECT_EQ(::close(fd), 0);
    const std::vector<TextPage> pages = readTextPages(path);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].words.size(), 1u);
    EXPECT_EQ(pages[0].words[0].text, "4");
}

TEST_F(SheetImposerTest, AFailedWriteSaysWhatAndWhyWithStatus1) {
    SheetImposer imposer(m_source, "source.pdf", {2, false, kPaperA4});
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    const int readOnly = ::open(m_sourcePath.c_str(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    const struct {
        int fd;
        std::string message;
    } cases[] = {
        {full, "не удалось записать «out.pdf»: на диске нет места"},
        {readOnly, "не удалось записать «out.pdf»: "},
        {-1, "не удалось записать «out.pdf»: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fd);
        try {
            (void)imposer.write({{{1, 2}}, {{3, 4}}}, c.fd, "out.pdf");
            ADD_FAILURE() << "written";
        } catch (const SheetError& e) {
            EXPECT_EQ(e.failure(), Failure::CannotWrite);
            EXPECT_THAT(e.what(), testing::StartsWith(c.message));
        }
    }
    ::close(full);
    ::close(readOnly);
}

TEST_F(SheetImposerTest, RefusesPagesTheSourceDoesNotHaveAndSidesThatDoNotFit) {
    SheetImposer imposer(m_source, "source.pdf", {4, true, kPaperA4});
    std::string bytes;
    for (const std::int32_t missing : {5, -1, 0}) {
        try {
            (void)imposer.write({{{1, 2}}, {{3, missing}}}, bytes);
            ADD_FAILURE() << "written with page " << missing;
        } catch (const SheetError& e) {
            EXPECT_EQ(e.failure(), Failure::NotInDocument);
            EXPECT_EQ(std::string(e.what()),
                      "страницы " + std::to_string(missing) + " нет в документе «source.pdf»");
        }
    }
    EXPECT_THROW((void)imposer.write({{{1, 2, 3}}}, bytes), std::invalid_argument);
    EXPECT_THROW((void)imposer.write({}, bytes), std::invalid_argument);
    EXPECT_TRUE(bytes.empty());
    EXPECT_THROW(SheetImposer(m_source, "source.pdf", {3, false, kPaperA4}), std::invalid_argument);
}

}  // namespace
}  // namespace listoran::sheets::test
