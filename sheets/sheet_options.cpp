// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/sheet_options.h"

#include <algorithm>

#include "engine/core/printable_text.h"
#include "sheets/paper_text.h"

namespace listoran::sheets {

// Narrows options to what a layout can use, picks the set and lines to print, and derives paper
// and margin from a printer's offer. Duplex overrides both the side and the chosen lines. The two
// failure builders only return a SheetError, so a caller tests the margin first and throws the
// result itself.
SheetOptions SheetOptions::forSheets(bool twoSided) const {
    SheetOptions options = *this;
    if (!twoSided) {
        // The other fields keep their values in the copy, backsOrder and signature included;
        // SheetJob::setOptions then overwrites signature from the layout.
        options.binding = Binding::Left;
        options.turnBacks = false;
        options.duplex = false;
    }
    return options;
}

SheetSet SheetOptions::printedSet(Side side) const {
    if (duplex) return SheetSet::Duplex;
    return side == Side::Front ? SheetSet::Fronts : SheetSet::Backs;
}

std::optional<std::vector<int>> SheetOptions::printedLines(
    const std::optional<std::vector<int>>& chosen) const {
    // Chosen lines number one side's list, which has no meaning in a document that interleaves
    // both sides.
    if (duplex) return std::nullopt;
    return chosen;
}

void SheetOptions::applyTested(const ManualDuplex& tested) {
    backsOrder = tested.order;
    turnBacks = tested.turnBacks;
}

PaperSize SheetOptions::printerPaper(const PrinterPapers& offered) {
    return offered.defaultPaper ? *offered.defaultPaper : localePaperSize();
}

double SheetOptions::printerMargin(const PrinterPapers& offered, const PaperSize& paper) {
    for (const PrinterPaper& known : offered.papers) {
        // Trying the swapped size lets 842 by 595 find an entry of 595 by 842; the first match
        // wins.
        if (samePaper(known.size, paper) || samePaper(known.size, {paper.height, paper.width})) {
            return known.unprintableMargin;
        }
    }
    return 0;
}

bool SheetOptions::marginLeavesRoom(double margin, const PaperSize& paper) {
    // Opposite edges both take the margin: on a width of 595, 297 passes (594) and 297.5 fails
    // (595).
    return margin >= 0 && 2 * margin < std::min(paper.width, paper.height);
}

SheetError SheetOptions::marginLeavesNoRoom(double margin, const PaperSize& paper) {
    return SheetError(Failure::BadPaper, "поля " + lengthText(margin) + " на каждом краю листа " +
                                             sizeText(paper) + " не оставляют места для страниц");
}

SheetError SheetOptions::printerMarginLeavesNoRoom(const std::string& printer, double margin,
                                                   const PaperSize& paper, const std::string& way) {
    return SheetError(Failure::BadPaper,
                      "принтер " + quotedText(printer) + " не печатает ближе " +
                          lengthText(margin) + " к краю бумаги " + sizeText(paper) +
                          ": места для страниц на листе не остаётся; задайте поля сами (" + way +
                          ")");
}

}  // namespace listoran::sheets
