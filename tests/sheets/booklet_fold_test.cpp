// SPDX-License-Identifier: GPL-3.0-or-later
// The sheets as paper: the duplex document of a job, read back with Poppler, printed on both
// sides of each sheet over the edge that the help names (or the stack turned over it for the
// backs), folded and read as a booklet: it must read 1..N, every page upright, for every
// number of pages per sheet, binding and turned backs. And the fronts and backs printed by
// hand on printers that take the stack back each their own way, with the order and turn that
// the two-sheet printer test finds for each.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sheets/manual_duplex.h"
#include "sheets/sheet_job.h"
#include "sheets/source_document.h"
#include "tests/support/numbered_pdf.h"
#include "tests/support/temp_dir.h"

namespace listoran::sheets {
namespace {

namespace fs = std::filesystem;
using listoran::test::PageShape;
using listoran::test::PlacedWord;
using listoran::test::TempDir;
using listoran::test::TextPage;

// A page number where it stands on the paper as a reader sees that face of the sheet, and its
// quarter turns as the reader sees it (0: upright).
struct Seen {
    int page;
    double x, y;
    int rotation;
};

// A sheet of the stack: its width and height as its front is printed, and the numbers on its
// front and on its back.
struct PaperSheet {
    double width = 0, height = 0;
    std::vector<Seen> front;
    // As printed on that face, or (asRead) as the reader sees them, having turned the leaf.
    std::vector<Seen> back;
};

enum class Axis { Vertical, Horizontal };

// Turning a sheet over an axis, seen from the other face: where a point of one face stands,
// from the other.
void turnOver(Seen& s, Axis axis, double width, double height) {
    if (axis == Axis::Vertical) {
        s.x = width - s.x;
    } else {
        s.y = height - s.y;
    }
}

// The axis of an edge of a sheet: the long edges of an upright sheet stand upright.
Axis axisOf(JobSides edge, bool landscape) {
    const bool longEdge = edge == JobSides::TwoSidedLongEdge;
    return longEdge != landscape ? Axis::Vertical : Axis::Horizontal;
}

std::vector<Seen> seenOn(const TextPage& side) {
    std::vector<Seen> seen;
    for (const PlacedWord& w : side.words) {
        seen.push_back(
            {std::stoi(w.text), (w.xMin + w.xMax) / 2, (w.yMin + w.yMax) / 2, w.rotation});
    }
    return seen;
}

// The axis a reader turns a leaf over: a booklet of one page per side is not folded and is
// bound at its pages' left, right or top edge; the others fold across the middle, parallel to
// the sheet's short edges, and the fold is the bound edge.
Axis readAxis(int perSide, Binding binding, bool landscape) {
    if (perSide == 1) return binding == Binding::Top ? Axis::Horizontal : Axis::Vertical;
    return landscape ? Axis::Vertical : Axis::Horizontal;
}

// A sheet whose back was printed in the frame of its front turned over `printed`, as the
// reader sees it, turning the leaf over `read`: turned over another axis, the reader sees the
// back upside down.
PaperSheet asRead(PaperSheet sheet, Axis printed, Axis read) {
    for (Seen& b : sheet.back) {
        turnOver(b, printed, sheet.width, sheet.height);
        turnOver(b, read, sheet.width, sheet.height);
        if (printed != read) b.rotation = (b.rotation + 2) % 4;
    }
    return sheet;
}

// The page numbers of a folded stack in reading order, and those that are not upright.
struct Reading {
    std::vector<int> order;
    std::vector<int> notUpright;
};

Reading readBooklet(const std::vector<PaperSheet>& stack, int perSide, Binding binding) {
    // Which half of a folded sheet comes first in the booklet: the half whose edge at the
    // fold is its pages' bound edge.
    const auto inFirstHalf = [&](const PaperSheet& sheet, const Seen& s, bool onBack) {
        const bool landscape = sheet.width > sheet.height;
        if (landscape) {
            // Folded upright: bound at the left (the fold at the left of the first half), or
            // at the right. Seen from the back, left and right change places.
            const bool right = s.x > sheet.width / 2;
            return (binding == Binding::Right ? !right : right) != onBack;
        }
        // Folded across: the leaves are bound at their top, the first half below the fold.
        // Turned up over the fold, its back shows above it.
        return (s.y > sheet.height / 2) != onBack;
    };
    Reading reading;
    // The pages of one face of a leaf in reading order: side by side left to right, or right
    // to left for a booklet bound at the right; one above the other from the top.
    const auto readFace = [&](std::vector<Seen> face) {
        std::sort(face.begin(), face.end(), [&](const Seen& a, const Seen& b) {
            if (std::abs(a.y - b.y) > 1 && std::abs(a.x - b.x) < 1) return a.y < b.y;
            return binding == Binding::Right ? a.x > b.x : a.x < b.x;
        });
        for (const Seen& s : face) {
            if (s.rotation != 0) reading.notUpright.push_back(s.page);
            reading.order.push_back(s.page);
        }
    };
    const auto half = [&](const PaperSheet& sheet, bool onBack, bool first) {
        std::vector<Seen> face;
        for (const Seen& s : onBack ? sheet.back : sheet.front) {
            if (inFirstHalf(sheet, s, onBack) == first) face.push_back(s);
        }
        return face;
    };

    if (perSide == 1) {
        for (const PaperSheet& sheet : stack) {
            readFace(sheet.front);
            readFace(sheet.back);
        }
    } else {
        // The sheets nest, the first outside: the first halves of each in turn, front then
        // back, then the second halves from the innermost sheet out, back then front.
        for (const PaperSheet& sheet : stack) {
            readFace(half(sheet, false, true));
            readFace(half(sheet, true, true));
        }
        for (auto sheet = stack.rbegin(); sheet != stack.rend(); ++sheet) {
            readFace(half(*sheet, true, false));
            readFace(half(*sheet, false, false));
        }
    }
    return reading;
}

std::vector<int> oneTo(int pages) {
    std::vector<int> inOrder(static_cast<std::size_t>(pages));
    for (int k = 0; k < pages; ++k) inOrder[static_cast<std::size_t>(k)] = k + 1;
    return inOrder;
}

struct FoldCase {
    std::int32_t perSheet;
    Binding binding;
    bool turnBacks;
};

std::string caseName(const FoldCase& c) {
    return std::to_string(c.perSheet) + "PerSheet" +
           (c.binding == Binding::Left    ? "Left"
            : c.binding == Binding::Right ? "Right"
                                          : "Top") +
           (c.turnBacks ? "TurnedBacks" : "");
}

class BookletFold : public testing::TestWithParam<FoldCase> {};

std::vector<FoldCase> allCases() {
    std::vector<FoldCase> cases;
    for (const std::int32_t perSheet : {2, 4, 8}) {
        for (const Binding binding : {Binding::Left, Binding::Right, Binding::Top}) {
            for (const bool turnBacks : {false, true})
                cases.push_back({perSheet, binding, turnBacks});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Bindings, BookletFold, testing::ValuesIn(allCases()),
                         [](const auto& info) { return caseName(info.param); });

TEST_P(BookletFold, TheStackPrintedOverTheNamedEdgeFoldsIntoABookletReadingInOrder) {
    const FoldCase& c = GetParam();
    constexpr int kSheets = 3;
    const int pages = kSheets * c.perSheet;
    TempDir folder;
    const fs::path sourcePath = folder.path() / "book.pdf";
    // Tall pages, and wide ones for a booklet bound at the top, as it is made for them.
    const PageShape shape =
        c.binding == Binding::Top ? PageShape{842, 595, 0} : PageShape{420, 595, 0};
    listoran::test::makeNumberedPdf(sourcePath, std::vector<PageShape>(pages, shape));
    SourceDocument source(sourcePath);
    SheetJob job(layoutOf({1, pages, c.perSheet, true}), source.path(), source.pageCount(),
                 {.binding = c.binding, .turnBacks = c.turnBacks, .duplex = true});
    const WrittenSheets written = writeSheets(job, source, folder.path(), false);
    ASSERT_EQ(written.files.size(), 1u);
    const std::vector<TextPage> sides = listoran::test::readTextPages(written.files[0]);
    ASSERT_EQ(sides.size(), 2u * kSheets);

    // The printer (or the user, turning the stack) turns each sheet over this edge between its
    // front and its back; a reader turns a leaf over its bound edge.
    const JobSides edge = twoSidedEdge(c.perSheet, c.binding, c.turnBacks);
    const int perSide = c.perSheet / 2;
    std::vector<PaperSheet> stack;
    for (int s = 0; s < kSheets; ++s) {
        const TextPage& front = sides[static_cast<std::size_t>(2 * s)];
        const TextPage& back = sides[static_cast<std::size_t>(2 * s + 1)];
        ASSERT_NEAR(front.width, back.width, 0.01);
        ASSERT_NEAR(front.height, back.height, 0.01);
        const bool landscape = front.width > front.height;
        stack.push_back(asRead({front.width, front.height, seenOn(front), seenOn(back)},
                               axisOf(edge, landscape), readAxis(perSide, c.binding, landscape)));
    }
    const Reading reading = readBooklet(stack, perSide, c.binding);
    EXPECT_EQ(reading.order, oneTo(pages));
    EXPECT_THAT(reading.notUpright, testing::IsEmpty()) << "pages not upright";
}

// A printer fed by hand with the stack of its own fronts, turned over an edge: which side of
// the stack must face up in its input tray, whether it lays the backs onto the sheets in the
// order it gave out their fronts or the other way round, and whether the backs come out
// turned by 180° against the fronts.
struct HandFedPrinter {
    bool printedSideUp;
    bool sameOrder;
    bool turns;
};

std::string printerName(const HandFedPrinter& p) {
    return std::string(p.printedSideUp ? "Up" : "Down") + (p.sameOrder ? "Same" : "Reversed") +
           (p.turns ? "Turning" : "");
}

// The backs, in the order they are printed, laid by the printer onto a stack of fronts that
// was turned over `moved` and put back printed side up or down; each back in the frame of its
// sheet's front turned over that axis. Nothing when the stack went back the wrong side up: the
// backs land on the fronts.
std::optional<std::vector<PaperSheet>> printBacks(std::vector<PaperSheet> stack,
                                                  const std::vector<std::vector<Seen>>& backs,
                                                  const HandFedPrinter& printer,
                                                  bool printedSideUp) {
    if (printedSideUp != printer.printedSideUp) return std::nullopt;
    const std::size_t sheets = stack.size();
    EXPECT_EQ(backs.size(), sheets) << "a back for every sheet";
    for (std::size_t k = 0; k < backs.size() && k < sheets; ++k) {
        PaperSheet& sheet = stack[printer.sameOrder ? k : sheets - 1 - k];
        sheet.back = backs[k];
        if (!printer.turns) continue;
        for (Seen& b : sheet.back) {
            b = {b.page, sheet.width - b.x, sheet.height - b.y, (b.rotation + 2) % 4};
        }
    }
    return stack;
}

// The two-sheet printer test on the model: the fronts of two upright sheets, "1" and "2" with
// an arrow to their top edge, the stack turned over the edge of a sheet of one page a side and
// put back `tried`, then the backs "А" and "Б", each with an arrow to its top edge. The answer
// is what the back of the "1" shows.
TestAnswer testPrinter(const HandFedPrinter& printer, const ManualDuplex& tried) {
    constexpr double kWidth = 595, kHeight = 842;
    // A mark at the tip of each arrow, numbered: the fronts 1 and 2, the backs 0 ("А") and 1.
    const auto arrowTip = [](int mark) { return Seen{mark, kWidth / 2, kHeight / 10, 0}; };
    const std::vector<PaperSheet> fronts{{kWidth, kHeight, {arrowTip(1)}, {}},
                                         {kWidth, kHeight, {arrowTip(2)}, {}}};
    const auto stack =
        printBacks(fronts, {{arrowTip(0)}, {arrowTip(1)}}, printer, tried.printedSideUp);
    if (!stack) return TestAnswer::PrintedOverFront;
    const PaperSheet& one = stack->front();
    EXPECT_EQ(one.back.size(), 1u);
    Seen letter = one.back.at(0);
    // Where the letter's arrow points on the paper, seen through from the front.
    turnOver(letter, axisOf(twoSidedEdge(2, Binding::Left, false), false), kWidth, kHeight);
    const bool sameEdge = (letter.y < kHeight / 2) == (one.front.at(0).y < kHeight / 2);
    if (letter.page == 0) {
        return sameEdge ? TestAnswer::LetterASameEdge : TestAnswer::LetterAOppositeEdge;
    }
    return sameEdge ? TestAnswer::LetterBSameEdge : TestAnswer::LetterBOppositeEdge;
}

struct HandFedCase {
    std::int32_t perSheet;
    Binding binding;
    std::int32_t pages;  // without a back for the last sheet when it takes one side only
};

std::string caseName(const HandFedCase& c) {
    return caseName(FoldCase{c.perSheet, c.binding, false}) + std::to_string(c.pages) + "Pages";
}

class HandFedBooklet : public testing::TestWithParam<HandFedCase> {};

std::vector<HandFedCase> handFedCases() {
    std::vector<HandFedCase> cases;
    for (const std::int32_t perSheet : {2, 4, 8}) {
        for (const Binding binding : {Binding::Left, Binding::Right, Binding::Top})
            cases.push_back({perSheet, binding, 3 * perSheet});
    }
    // The last sheet with a front only: its blank back is printed too, in its place.
    cases.push_back({2, Binding::Left, 3});
    cases.push_back({4, Binding::Left, 6});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Layouts, HandFedBooklet, testing::ValuesIn(handFedCases()),
                         [](const auto& info) { return caseName(info.param); });

// For each way a printer takes the stack back, the two-sheet test's answer (repeated with the
// other side up when the backs land on the fronts) gives the order and turn of the backs; the
// fronts and those backs printed by that printer, the stack turned over the first edge the
// help names for the layout, fold into pages 1..N, all upright. The other order, or the other
// turn, does not.
TEST_P(HandFedBooklet, TheBacksInTheOrderAndTurnTheTestFindsFoldInOrder) {
    const HandFedCase& c = GetParam();
    TempDir folder;
    const fs::path sourcePath = folder.path() / "book.pdf";
    const PageShape shape =
        c.binding == Binding::Top ? PageShape{842, 595, 0} : PageShape{420, 595, 0};
    listoran::test::makeNumberedPdf(sourcePath, std::vector<PageShape>(c.pages, shape));
    SourceDocument source(sourcePath);

    // The fronts, and the backs in each order and turn, as the files say.
    std::vector<TextPage> fronts;
    std::map<std::pair<BacksOrder, bool>, std::vector<TextPage>> backs;
    for (const BacksOrder order : {BacksOrder::Reverse, BacksOrder::Same}) {
        for (const bool turned : {false, true}) {
            SheetJob job(layoutOf({1, c.pages, c.perSheet, true}), source.path(),
                         source.pageCount(),
                         {.binding = c.binding, .turnBacks = turned, .backsOrder = order});
            const WrittenSheets written = writeSheets(job, source, folder.path(), true);
            ASSERT_EQ(written.files.size(), 2u);
            fronts = listoran::test::readTextPages(written.files[0]);
            backs[{order, turned}] = listoran::test::readTextPages(written.files[1]);
        }
    }
    ASSERT_FALSE(fronts.empty());
    const bool landscape = fronts[0].width > fronts[0].height;
    const int perSide = c.perSheet / 2;
    // The stack is turned over the layout's first edge, whatever the printer does.
    const Axis moved = axisOf(twoSidedEdge(c.perSheet, c.binding, false), landscape);
    const Axis read = readAxis(perSide, c.binding, landscape);
    std::vector<PaperSheet> frontStack;
    for (const TextPage& front : fronts) {
        frontStack.push_back({front.width, front.height, seenOn(front), {}});
    }
    // Whether the fronts and these backs, printed by the printer onto the stack put back
    // printed side up or down, fold into pages 1..N upright.
    const auto foldsInOrder = [&](const HandFedPrinter& printer, bool printedSideUp,
                                  const std::vector<TextPage>& backPages) {
        std::vector<std::vector<Seen>> backSides;
        for (const TextPage& back : backPages) {
            EXPECT_NEAR(back.width, fronts[0].width, 0.01);
            EXPECT_NEAR(back.height, fronts[0].height, 0.01);
            backSides.push_back(seenOn(back));
        }
        const auto printed = printBacks(frontStack, backSides, printer, printedSideUp);
        if (!printed) return false;
        std::vector<PaperSheet> stack;
        for (const PaperSheet& sheet : *printed) stack.push_back(asRead(sheet, moved, read));
        const Reading reading = readBooklet(stack, perSide, c.binding);
        return reading.order == oneTo(c.pages) && reading.notUpright.empty();
    };

    for (const bool printedSideUp : {true, false}) {
        for (const bool sameOrder : {false, true}) {
            for (const bool turns : {false, true}) {
                const HandFedPrinter printer{printedSideUp, sameOrder, turns};
                SCOPED_TRACE(printerName(printer));
                ManualDuplex tried;
                TestAnswer answer = testPrinter(printer, tried);
                if (answer == TestAnswer::PrintedOverFront) {
                    tried = otherSideUp(tried);
                    answer = testPrinter(printer, tried);
                }
                const std::optional<ManualDuplex> learned = learnedFrom(tried, answer);
                ASSERT_TRUE(learned) << "the test printed over the fronts both ways";
                EXPECT_EQ(learned->printedSideUp, printedSideUp);
                const BacksOrder other =
                    learned->order == BacksOrder::Same ? BacksOrder::Reverse : BacksOrder::Same;
                EXPECT_TRUE(foldsInOrder(printer, learned->printedSideUp,
                                         backs[{learned->order, learned->turnBacks}]));
                EXPECT_FALSE(foldsInOrder(printer, learned->printedSideUp,
                                          backs[{other, learned->turnBacks}]))
                    << "folds in order with the other order";
                EXPECT_FALSE(foldsInOrder(printer, learned->printedSideUp,
                                          backs[{learned->order, !learned->turnBacks}]))
                    << "folds in order with the other turn";
            }
        }
    }
}

}  // namespace
}  // namespace listoran::sheets
