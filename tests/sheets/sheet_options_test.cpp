// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the sheet options: what one-sided sheets and duplex jobs take of them, a tested
// printer's answer, and the paper and margin a printer gives them.

#include "sheets/sheet_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace listoran::sheets {
namespace {

// Every option set away from its default, so that a rule that drops one shows.
SheetOptions everyOptionSet() {
    return {.paper = kPaperLetter,
            .margin = 12,
            .binding = Binding::Right,
            .turnPages = false,
            .turnBacks = true,
            .backsOrder = BacksOrder::Same,
            .duplex = true,
            .copies = 3,
            .signature = 5};
}

// Two-sided sheets take every option as it is; one-sided ones have no binding edge, no backs
// to turn and no duplex document, and keep the rest.
TEST(SheetOptions, OneSidedSheetsHaveNoEdgeNoTurnedBacksAndNoDuplex) {
    const SheetOptions given = everyOptionSet();
    EXPECT_EQ(given.forSheets(true), given);
    SheetOptions oneSided = given;
    oneSided.binding = Binding::Left;
    oneSided.turnBacks = false;
    oneSided.duplex = false;
    EXPECT_EQ(given.forSheets(false), oneSided);
}

// What a print of one side's list takes, and whether its backs stand turned for a stack fed
// back by hand: a duplex job prints its whole duplex document, whatever the side and the
// lines, and turns no backs.
TEST(SheetOptions, ADuplexJobPrintsWholeSetsAndTurnsNoBacksByHand) {
    const std::vector<int> chosen{2, 0};
    struct Case {
        bool duplex, turnBacks;
        Side side;
        SheetSet set;
        std::optional<std::vector<int>> lines;
        bool turnedByHand;
    };
    const Case cases[] = {
        {false, false, Side::Front, SheetSet::Fronts, chosen, false},
        {false, true, Side::Front, SheetSet::Fronts, chosen, true},
        {false, true, Side::Back, SheetSet::Backs, chosen, true},
        {true, false, Side::Front, SheetSet::Duplex, std::nullopt, false},
        {true, true, Side::Front, SheetSet::Duplex, std::nullopt, false},
        {true, true, Side::Back, SheetSet::Duplex, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.duplex ? "duplex, " : "") + (c.turnBacks ? "turned, " : "") +
                     (c.side == Side::Front ? "fronts" : "backs"));
        const SheetOptions options{.turnBacks = c.turnBacks, .duplex = c.duplex};
        EXPECT_EQ(options.printedSet(c.side), c.set);
        EXPECT_EQ(options.printedLines(chosen), c.lines);
        EXPECT_EQ(options.printedLines(std::nullopt), std::nullopt);
        EXPECT_EQ(options.backsTurnedByHand(), c.turnedByHand);
    }
}

// Each answer of the printer test gives the backs its order and turn, and nothing else.
TEST(SheetOptions, ATestedPrinterGivesTheBacksItsOrderAndTurn) {
    for (const TestAnswer answer : {TestAnswer::LetterASameEdge, TestAnswer::LetterAOppositeEdge,
                                    TestAnswer::LetterBSameEdge, TestAnswer::LetterBOppositeEdge}) {
        SCOPED_TRACE(static_cast<int>(answer));
        const std::optional<ManualDuplex> found = learnedFrom(ManualDuplex{}, answer);
        ASSERT_TRUE(found);
        for (const bool turnedBefore : {false, true}) {
            SheetOptions options = everyOptionSet();
            options.turnBacks = turnedBefore;
            options.backsOrder =
                found->order == BacksOrder::Same ? BacksOrder::Reverse : BacksOrder::Same;
            SheetOptions expected = options;
            expected.backsOrder = found->order;
            expected.turnBacks = found->turnBacks;
            options.applyTested(*found);
            EXPECT_EQ(options, expected);
        }
    }
}

// A printer's margin is the widest edge it cannot print on the paper it is asked for, that
// paper either way round and in whole millimetres too; a paper it does not offer has none.
TEST(SheetOptions, APrintersMarginIsItsUnprintableEdgeOnThatPaper) {
    const PrinterPapers offered{{{"na_letter_8.5x11in", "Letter", kPaperLetter, true, 18},
                                 {"iso_a4_210x297mm", "A4", kPaperA4, false, 12.5}},
                                kPaperLetter,
                                false};
    const double mm = kPointsPerMm;
    const struct {
        const char* name;
        PaperSize paper;
        double margin;
    } cases[] = {
        {"A4", kPaperA4, 12.5},
        {"A4 on its side", {297 * mm, 210 * mm}, 12.5},
        {"A4 in whole points", {595, 842}, 12.5},
        {"Letter", kPaperLetter, 18},
        {"A5, not offered", {148 * mm, 210 * mm}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SheetOptions::printerMargin(offered, c.paper), c.margin);
    }
    EXPECT_EQ(SheetOptions::printerMargin({}, kPaperA4), 0);
}

// A printer's paper is its default one; one that does not say leaves the locale's.
TEST(SheetOptions, APrintersPaperIsItsDefaultElseTheLocales) {
    EXPECT_EQ(SheetOptions::printerPaper({{}, kPaperLetter, false}), kPaperLetter);
    EXPECT_EQ(SheetOptions::printerPaper({}), localePaperSize());
}

}  // namespace
}  // namespace listoran::sheets
