// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sheet job: what is to be made of a document's pages, and its work. The job's layout says
// which pages stand on each side of each sheet (its job also holds the padding to whole sheets
// and the signature size); the job adds the document they come from and the options the sheets
// are made and printed with (sheet_options.h). Its work: name the files, write them all or none,
// and print a side or the duplex document.
//
//   SourceDocument source("book.pdf");
//   SheetOptions options;
//   options.paper = kPaperLetter;
//   SheetJob job(layoutOf({1, 16, 4, true}), source.path(), source.pageCount(), options);
//   writeSheets(job, source, "out", false);          // book-sheets-front.pdf, ...-back.pdf
//   printSheets(cupsPrinting(), job, source, "office", SheetSet::Backs);

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/layout.h"
#include "sheets/binding.h"
#include "sheets/paper_size.h"
#include "sheets/print_service.h"
#include "sheets/progress.h"
#include "sheets/sheet_grid.h"
#include "sheets/sheet_options.h"
#include "sheets/sheet_sides.h"

namespace listoran::sheets {

class SourceDocument;

class SheetJob {
public:
    // source: the document's file name; sourcePages: its page count. Pages of the layout past
    // the document's end print as blank cells. Raises SheetError (NotInDocument) when the
    // layout's first page is not in the document: its sheets could not show the pages its
    // lists name.
    SheetJob(Layout layout, std::string source, std::int32_t sourcePages,
             const SheetOptions& options = {});

    const Layout& layout() const { return m_layout; }
    const std::string& source() const { return m_source; }
    std::int32_t sourcePages() const { return m_sourcePages; }

    // How the sheets are made and printed: the options given, as the layout's sheets take them
    // (SheetOptions::forSheets), with the signature size the layout was made with.
    const SheetOptions& options() const { return m_options; }
    void setOptions(const SheetOptions& options);

    // The sides of a set. Without lines, the whole set, where every sheet has its back: the
    // backs of a layout whose last sheet has none start with a blank back in its place, so
    // that the stack turned over meets its fronts. lines: only these lines of the set's list,
    // in this order (not for Duplex). With the options' backsOrder Same, the backs are that
    // sequence reversed: sheet order, the blank back last. Raises std::out_of_range for a line the
    // list does not have.
    std::vector<ImposedSide> sides(SheetSet set,
                                   const std::optional<std::vector<int>>& lines = {}) const;

    // How many of the sheets that sides(set, lines) prints on have no page of the document on
    // either side: a last page far past the document's end makes such sheets.
    int blankSheets(SheetSet set, const std::optional<std::vector<int>>& lines = {}) const;

    // The name of a set's file or print job, without extension: "book-sheets-front".
    std::string name(SheetSet set) const;
    // The files that writeSheets makes in folder, front first: a set without sheets gets none.
    std::vector<std::filesystem::path> files(const std::filesystem::path& folder) const;
    // For a one-sided job: the backs file of an earlier two-sided job of the document, when it
    // is in folder. This job's fronts replace that job's fronts, and its backs left beside them
    // would be taken for theirs.
    std::vector<std::filesystem::path> staleBacks(const std::filesystem::path& folder) const;

    // The sets that writeSheets makes a file of: the duplex document, or the fronts and
    // (two-sided) the backs.
    std::vector<SheetSet> writtenSets() const;

private:
    Layout m_layout;
    std::string m_source;
    std::int32_t m_sourcePages;
    SheetOptions m_options;
};

// One sheet's two sides (sheet from 0, in sheet order): its front, then its back as the job
// prints it, turned as for a stack fed back by hand (SheetOptions::backsTurnedByHand);
// an empty back for a sheet without one, one-sided sheets included. Raises std::out_of_range for a
// sheet the layout does not have.
std::vector<ImposedSide> sheetSides(const SheetJob& job, int sheet);
// Where the cells of a side of the job's sheets stand on its page, in the order the side's
// pages fill them: rectangles of the sheet box, turned by 180° about its centre for a turned
// side.
std::vector<SheetRect> sideCells(const SheetJob& job, bool turned);
// The page box of the job's sheets: the paper turned to the orientation of their grid.
PaperSize sheetPage(const SheetJob& job);

// The edge over which a two-sided sheet turns to its back, so that its back reads on from its
// front in the folded booklet: the edge to turn the stack over before its backs are printed,
// and the duplex document's sides. TwoSidedLongEdge or TwoSidedShortEdge.
//   A sheet of 2 pages turns as its page does: over its long edge, bound at the top over its
//   short edge. Sheets of 4 and 8 fold across their long side, and turn over their short edge.
//   Backs turned by 180° make the other edge right.
JobSides twoSidedEdge(std::int32_t pagesPerSheet, Binding binding, bool turnBacks);

// The note for a side without pages, whose file is not written.
std::string emptySideNote(Side side, const std::filesystem::path& target);

struct WrittenSheets {
    std::vector<std::filesystem::path> files;  // front first
    std::vector<std::string> notes;            // for sets without sheets, which get no file
};

// Writes the job's files into folder, all or none (see output_files.h); replace: files of
// those names may be replaced. progress sees the writing of all of them as one piece of work.
// Raises SheetError: TargetExists, CannotWrite, NotPdf for pages that cannot be read,
// DocumentChanged, Cancelled.
WrittenSheets writeSheets(const SheetJob& job, SourceDocument& source,
                          const std::filesystem::path& folder, bool replace,
                          const Progress& progress = {});

// One sheet alone, for showing it: a document of its two sides (see sheetSides), each made as
// writeSheets makes it. Raises SheetError as writeSheets does for the document, and
// std::out_of_range for a sheet the layout does not have.
std::string sheetDocument(const SheetJob& job, SourceDocument& source, int sheet);

// Prints the sides of a set (lines as for SheetJob::sides) through `printing` as one job named
// after the set, on the job's paper, one-sided, or the duplex document two-sided over the edge
// that its sheets turn on. The job holds the job's copies of the sides one after another: the
// fronts' sets come out in sheet order, and the backs' in the job's backsOrder over the whole
// stack, as the stack is fed back. Returns the job's number. Raises SheetError: NothingToPrint
// when the sides have no page, the failures of printing.printPdf, NotPdf, DocumentChanged, and
// Cancelled (then no job is left half-sent).
int printSheets(const PrintService& printing, const SheetJob& job, SourceDocument& source,
                const std::string& printer, SheetSet set,
                const std::optional<std::vector<int>>& lines = {}, const Progress& progress = {});

}  // namespace listoran::sheets
