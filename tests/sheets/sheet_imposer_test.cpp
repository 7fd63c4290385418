// SPDX-License-Identifier: GPL-3.0-or-later
// Imposed sheets read back with Poppler: which page stands in which cell of which side, how
// large, and which way up; what the documents share; progress, cancelling and failures.

#include "sheet_imposer.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>
#include <stdexcept>

#include "numbered_pdf.h"
#include "sheet_error.h"
#include "temp_dir.h"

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

// Where a word of a source page must stand: the page scaled to the largest size that fits
// the cell and centred in it, then the whole sheet turned by 180° for a turned side.
PlacedWord expectedWord(const TextPage& source, const PlacedWord& word, const Cell& cell,
                        const TextPage& sheet, bool turned) {
    const double s = std::min(cell.width / source.width, cell.height / source.height);
    const double x = cell.x + (cell.width - s * source.width) / 2;
    const double y = cell.y + (cell.height - s * source.height) / 2;
    PlacedWord w{word.text, x + s * word.xMin, y + s * word.yMin, x + s * word.xMax,
                 y + s * word.yMax};
    if (turned) {
        w = {w.text, sheet.width - w.xMax, sheet.height - w.yMax, sheet.width - w.xMin,
             sheet.height - w.yMin};
    }
    return w;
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
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ImposedModes : public testing::TestWithParam<ModeCase> {};

constexpr bool kTurned = true;

// The sides are layout lines of each mode: one-sided in page order with a short last line;
// two-sided the fronts then the backs in the order of the back list.
const ModeCase kModeCases[] = {
    {"OneSided2", 2, false, 5, kPaperA4, 2, 1, {{{1, 2}}, {{3, 4}}, {{5}}}},
    {"OneSided4", 4, false, 10, kPaperA4, 2, 2, {{{1, 2, 3, 4}}, {{5, 6, 7, 8}}, {{9, 10}}}},
    {"OneSided8", 8, false, 9, kPaperLetter, 4, 2, {{{1, 2, 3, 4, 5, 6, 7, 8}}, {{9}}}},
    {"TwoSided2", 2, true, 5, kPaperA4, 1, 1, {{{1}}, {{3}}, {{5}}, {{4}}, {{2}}}},
    {"TwoSided2Turned", 2, true, 4, kPaperA4, 1, 1, {{{1}}, {{3}}, {{4}, kTurned}, {{2}, kTurned}}},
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
    {"TwoSided8", 8, true, 8, kPaperA4, 2, 2, {{{7, 8, 1, 2}}, {{3, 4, 5, 6}, kTurned}}},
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
    // For a duplexer: the last sheet has no back, so its back is an empty page.
    {"Duplex4WithoutLastBack", 4, true, 6, kPaperA4, 2, 1, {{{6, 1}}, {{2, 5}}, {{4, 3}}, {}}},
};

INSTANTIATE_TEST_SUITE_P(Modes, ImposedModes, testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ImposedModes, EachSideShowsItsPagesInReadingOrderScaledCentredAndTurnedIfAsked) {
    const ModeCase& c = GetParam();
    TempDir folder;
    const fs::path sourcePath = folder.path() / "source.pdf";
    const std::vector<PageShape> sourceShapes = shapes(c.documentPages);
    makeNumberedPdf(sourcePath, sourceShapes);
    std::vector<TextPage> source = readTextPages(sourcePath);
    ASSERT_EQ(source.size(), sourceShapes.size());
    // Poppler gives a page's size before its /Rotate, but its words as the page is shown.
    for (std::size_t k = 0; k < source.size(); ++k) {
        if (sourceShapes[k].rotate % 180 != 0) std::swap(source[k].width, source[k].height);
    }

    QPDF pdf;
    pdf.processFile(sourcePath.c_str());
    SheetImposer imposer(pdf, "source.pdf", {c.perSheet, c.twoSided, c.paper});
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

    const bool landscape = c.columns > c.rows;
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
        for (const PlacedWord& w : sheet.words) found.push_back(w.text);
        EXPECT_THAT(found, testing::UnorderedElementsAreArray(expected));

        const double cellWidth = sheet.width / c.columns;
        const double cellHeight = sheet.height / c.rows;
        for (std::size_t cell = 0; cell < side.pages.size(); ++cell) {
            if (!side.pages[cell]) continue;
            const std::int32_t p = *side.pages[cell];
            const TextPage& page = source[static_cast<std::size_t>(p - 1)];
            ASSERT_EQ(page.words.size(), 1u);
            const Cell box{static_cast<double>(cell % c.columns) * cellWidth,
                           static_cast<double>(cell / c.columns) * cellHeight, cellWidth,
                           cellHeight};
            const PlacedWord want = expectedWord(page, page.words[0], box, sheet, side.turned);
            for (const PlacedWord& got : sheet.words) {
                if (got.text != want.text) continue;
                SCOPED_TRACE("page " + want.text);
                EXPECT_NEAR(got.xMin, want.xMin, kTolerance);
                EXPECT_NEAR(got.yMin, want.yMin, kTolerance);
                EXPECT_NEAR(got.xMax, want.xMax, kTolerance);
                EXPECT_NEAR(got.yMax, want.yMax, kTolerance);
            }
        }
    }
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
