// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a job's sheets are made and printed, beside which pages stand on them: the paper, the
// margin, the binding edge, the turned pages and backs, the backs' order, duplex, the copies
// and the signature size, each with its rules beside it. The command line's options, the
// window's print settings and the sheet job all hold this one value.
//
//   SheetOptions options;
//   options.paper = SheetOptions::printerPaper(offered);
//   options.margin = SheetOptions::printerMargin(offered, options.paper);
//   SheetJob job(layout, source.path(), source.pageCount(), options);

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/layout.h"
#include "sheets/binding.h"
#include "sheets/manual_duplex.h"
#include "sheets/paper_size.h"
#include "sheets/print_service.h"
#include "sheets/sheet_error.h"

namespace listoran::sheets {

// The most sets of sheets one job takes: all of them are imposed into its one document.
inline constexpr int kMaxCopies = 999;
// The most sheet sides one print job holds, all copies together: a job made whole before it is
// sent must fit in memory (100,000 sides of 999 copies would take some 68 GB).
inline constexpr std::int64_t kMaxPrintedSides = 100000;

// The sides that one document or print job holds.
enum class SheetSet {
    Fronts,  // the fronts in sheet order
    Backs,   // the backs in the order the options' backsOrder says: by default the back
             // list's, last sheet first
    Duplex,  // front, back, front, back ... in sheet order
};

struct SheetOptions {
    // The paper the sheets are made for; each sheet stands on it the way its grid of pages
    // needs. A print takes the printer's own unless another is chosen: printerPaper.
    PaperSize paper = kPaperA4;
    // Points kept free on every edge of every sheet. A print keeps clear of what the printer
    // cannot print on its paper unless another margin is chosen: printerMargin.
    double margin = 0;
    // The edge a two-sided booklet is bound along. One-sided sheets are read as they lie and
    // have none (forSheets).
    Binding binding = Binding::Left;
    // Pages standing the other way than most of the job's pages are turned into their cells.
    bool turnPages = true;
    // The backs turned by 180° on their sheets: as a printer fed the stack of its fronts back by
    // hand needs them (applyTested), or in a duplex document asked for so, which then turns
    // over its other edge (see twoSidedEdge in sheet_job.h). Two-sided only (forSheets).
    bool turnBacks = false;
    // The order the backs are printed in, as the printer takes the stack of fronts back (see
    // manual_duplex.h). Same prints them in sheet order; it changes neither the back list nor
    // its lines' numbers.
    BacksOrder backsOrder = BacksOrder::Reverse;
    // Both sides of every sheet in one duplex document, instead of the fronts and the backs
    // apart. Two-sided only (forSheets); it prints whole sets (printedLines).
    bool duplex = false;
    // Printed sets of the sheets, one after another in one job, 1 to kMaxCopies; writing makes
    // one set.
    int copies = 1;
    // Sheets per booklet, two-sided: the booklets are folded apart and stacked; 0 for one
    // booklet of the whole job. The job's layout is made with it (Job::sheetsPerSignature).
    std::int32_t signature = 0;

    // These options for the sheets of a two-sided or a one-sided layout. One-sided sheets have
    // no binding edge, no backs to turn and no duplex document.
    SheetOptions forSheets(bool twoSided) const;

    // Whether the backs stand turned as for a stack fed back by hand. A duplex job feeds none
    // back: the duplexer turns each sheet over the edge its document names.
    bool backsTurnedByHand() const { return turnBacks && !duplex; }

    // What a print of one side's list takes: the duplex document, whatever the side, as whole
    // sets, whatever lines were chosen; else that side's set and the lines chosen (none: the
    // whole set).
    SheetSet printedSet(Side side) const;
    std::optional<std::vector<int>> printedLines(
        const std::optional<std::vector<int>>& chosen) const;

    // The backs' order and turn that a printer's two-sheet test found for it.
    void applyTested(const ManualDuplex& tested);

    // The paper a printer holds by default; the locale's when it does not say.
    static PaperSize printerPaper(const PrinterPapers& offered);
    // The margin a printer needs on `paper`: the widest edge it cannot print on that paper,
    // either way round; none when it does not offer the paper.
    static double printerMargin(const PrinterPapers& offered, const PaperSize& paper);
    // Whether `margin` on every edge of `paper` leaves room for pages, and the failure when it
    // does not.
    static bool marginLeavesRoom(double margin, const PaperSize& paper);
    static SheetError marginLeavesNoRoom(double margin, const PaperSize& paper);
    // The failure of a printer whose own margin leaves no room on `paper`: named as the
    // printer's, with `way`, how the user sets a margin of their own instead.
    static SheetError printerMarginLeavesNoRoom(const std::string& printer, double margin,
                                                const PaperSize& paper, const std::string& way);

    friend bool operator==(const SheetOptions&, const SheetOptions&) = default;
};

}  // namespace listoran::sheets
