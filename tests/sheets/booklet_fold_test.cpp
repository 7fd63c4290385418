// SPDX-License-Identifier: GPL-3.0-or-later
// The sheets as paper: the duplex document of a job, read back with Poppler, printed on both
// sides of each sheet over the edge that the help names (or the stack turned over it for the
// backs), folded and read as a booklet: it must read 1..N, every page upright, for every
// number of pages per sheet, binding and turned backs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "numbered_pdf.h"
#include "sheet_job.h"
#include "source_document.h"
#include "temp_dir.h"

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
// front and on its back, both in the front's frame (where they stand on the paper).
struct PaperSheet {
    double width = 0, height = 0;
    std::vector<Seen> front;
    std::vector<Seen> back;  // as the reader sees them, having turned the leaf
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
    SheetJob job(layoutOf({1, pages, c.perSheet, true}), source.path(), source.pageCount());
    job.binding = c.binding;
    job.turnBacks = c.turnBacks;
    job.duplex = true;
    const WrittenSheets written = writeSheets(job, source, folder.path(), false);
    ASSERT_EQ(written.files.size(), 1u);
    const std::vector<TextPage> sides = listoran::test::readTextPages(written.files[0]);
    ASSERT_EQ(sides.size(), 2u * kSheets);

    // The printer (or the user, turning the stack) turns each sheet over this edge between its
    // front and its back. A reader turns a leaf over its bound edge: a booklet of one page per
    // side is not folded and is bound at its pages' left, right or top edge; the others fold
    // across the middle, parallel to the sheet's short edges, and the fold is the bound edge.
    const JobSides edge = twoSidedEdge(c.perSheet, c.binding, c.turnBacks);
    const int perSide = c.perSheet / 2;
    std::vector<PaperSheet> stack;
    for (int s = 0; s < kSheets; ++s) {
        const TextPage& front = sides[static_cast<std::size_t>(2 * s)];
        const TextPage& back = sides[static_cast<std::size_t>(2 * s + 1)];
        ASSERT_NEAR(front.width, back.width, 0.01);
        ASSERT_NEAR(front.height, back.height, 0.01);
        const bool landscape = front.width > front.height;
        PaperSheet sheet{front.width, front.height, seenOn(front), seenOn(back)};
        const Axis printed = axisOf(edge, landscape);
        const Axis read = perSide == 1
                              ? (c.binding == Binding::Top ? Axis::Horizontal : Axis::Vertical)
                          : landscape ? Axis::Vertical
                                      : Axis::Horizontal;
        for (Seen& b : sheet.back) {
            // Where the printer put it on the paper, then as the reader turning the leaf sees
            // it: turned over another axis, the reader sees it upside down.
            turnOver(b, printed, sheet.width, sheet.height);
            turnOver(b, read, sheet.width, sheet.height);
            if (printed != read) b.rotation = (b.rotation + 2) % 4;
        }
        stack.push_back(sheet);
    }

    // Which half of a folded sheet comes first in the booklet: the half whose edge at the
    // fold is its pages' bound edge.
    const auto inFirstHalf = [&](const PaperSheet& sheet, const Seen& s, bool onBack) {
        const bool landscape = sheet.width > sheet.height;
        if (landscape) {
            // Folded upright: bound at the left (the fold at the left of the first half), or
            // at the right. Seen from the back, left and right change places.
            const bool right = s.x > sheet.width / 2;
            return (c.binding == Binding::Right ? !right : right) != onBack;
        }
        // Folded across: the leaves are bound at their top, the first half below the fold.
        // Turned up over the fold, its back shows above it.
        return (s.y > sheet.height / 2) != onBack;
    };
    // The pages of one face of a leaf in reading order: side by side left to right, or right
    // to left for a booklet bound at the right; one above the other from the top.
    const auto readFace = [&](std::vector<Seen> face, std::vector<int>& order) {
        std::sort(face.begin(), face.end(), [&](const Seen& a, const Seen& b) {
            if (std::abs(a.y - b.y) > 1 && std::abs(a.x - b.x) < 1) return a.y < b.y;
            return c.binding == Binding::Right ? a.x > b.x : a.x < b.x;
        });
        for (const Seen& s : face) {
            EXPECT_EQ(s.rotation, 0) << "page " << s.page << " is not upright";
            order.push_back(s.page);
        }
    };
    const auto half = [&](const PaperSheet& sheet, bool onBack, bool first) {
        std::vector<Seen> face;
        for (const Seen& s : onBack ? sheet.back : sheet.front) {
            if (inFirstHalf(sheet, s, onBack) == first) face.push_back(s);
        }
        return face;
    };

    std::vector<int> order;
    if (perSide == 1) {
        for (const PaperSheet& sheet : stack) {
            readFace(sheet.front, order);
            readFace(sheet.back, order);
        }
    } else {
        // The sheets nest, the first outside: the first halves of each in turn, front then
        // back, then the second halves from the innermost sheet out, back then front.
        for (const PaperSheet& sheet : stack) {
            readFace(half(sheet, false, true), order);
            readFace(half(sheet, true, true), order);
        }
        for (auto sheet = stack.rbegin(); sheet != stack.rend(); ++sheet) {
            readFace(half(*sheet, true, false), order);
            readFace(half(*sheet, false, false), order);
        }
    }
    std::vector<int> inOrder(static_cast<std::size_t>(pages));
    for (int k = 0; k < pages; ++k) inOrder[static_cast<std::size_t>(k)] = k + 1;
    EXPECT_EQ(order, inOrder);
}

}  // namespace
}  // namespace listoran::sheets
