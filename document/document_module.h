// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's work on a PDF document: reading it, saving the imposed sheets of the window's
// layout, printing them. It lives in a module of its own, listoran-document.so, which the
// window loads when the first document is opened: the PDF and print libraries it is built on
// would slow down every start of the program, with a document or without.
//
// Only this header is shared between the program and the module. Errors come out as
// std::exception carrying a message for the user (Russian, in lower case, without a final
// period). The calls that take a WorkProgress are meant for a worker thread; one document is
// used by one call at a time.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/layout.h"
#include "sheets/binding.h"
#include "sheets/manual_duplex.h"
#include "sheets/progress.h"
#include "sheets/sheet_options.h"

class QWidget;

namespace listoran::document {

// How far the work is (see progress.h). Called on the working thread; returning false cancels
// the work.
using WorkProgress = sheets::Progress;

// What the print dialog chose.
struct PrintSettings {
    std::string printer;
    // The sheets as the dialog chose them: its paper, margin, binding, copies and turn of the
    // backs fed back by hand, with the backs' order the printer's test found, else the back
    // list's; duplex, both sides in one job on a printer that prints them, with no second pass
    // for the backs.
    sheets::SheetOptions options;
    // What the two-sheet test found for this printer; nothing when it was not tested.
    std::optional<sheets::ManualDuplex> tested;
};

// What the print dialog starts from, besides what was chosen the time before.
struct PrintRequest {
    // The layout is two-sided: the binding and, on a printer that can, printing both sides in
    // one job are offered.
    bool twoSided = false;
    sheets::Binding binding = sheets::Binding::Left;
    // Why the window chose the binding, one sentence for the user; empty when the user did.
    std::string bindingReason;
};

// A print job that went to the printer.
struct PrintedSheets {
    int job = 0;     // its number in the printer's queue
    int sheets = 0;  // the sheets it prints on, all copies together
};

// What the window tells once the fronts of a two-sided layout have gone to the printer: the
// move of the stack for the backs.
struct FrontsSent {
    PrintSettings settings;  // as chosen for the fronts
    std::int32_t pagesPerSheet = 2;
    int sheets = 0;            // the fronts printed
    std::string backsCommand;  // the command that prints the backs, as its menu shows it
};

// Where a cell of a side stands on its sheet, in fractions of the sheet's width and height
// from its top left corner, as the sheet is seen.
struct CellBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// What the sheets are made for: the next print when a printer was chosen in this run of the
// program (its paper, margin, turned backs, duplex), else a save.
struct SheetLook {
    std::optional<PrintSettings> print;
    sheets::Binding binding = sheets::Binding::Left;  // the window's, which both start from
};

// One sheet as the preview shows it.
struct PreviewSheet {
    // A PDF document of two pages: the sheet's front, then its back as the printer gets it
    // (turned by 180° when the backs are turned; an empty page when the sheet has none).
    std::string pdf;
    // The pages on its front, in the order they fill its cells, one for each cell: those after
    // its last page are blank.
    std::vector<Cell> front;
    std::vector<Cell> back;           // the same of its back; empty when the sheet has none
    std::vector<CellBox> frontCells;  // where front[k] stands on the front's page
    std::vector<CellBox> backCells;   // where back[k] stands on the back's page
    // The back seen through the paper from the front, as it lies behind it on the finished
    // sheet: its page mirrored left to right when the sheet turns over the edges at its sides,
    // else top to bottom.
    bool mirrorLeftRight = true;
    bool backsTurned = false;  // the back's page stands turned by 180° for the printer
};

// The sheets of one layout of the document, checked against it once when they are made.
// Their calls take turns with those of the document's other sheets, so a preview may make one
// sheet on its own thread while a save or a print runs on another.
class Sheets {
public:
    virtual ~Sheets() = default;

    // The layout they are the sheets of, and the document's page count: its pages past the
    // document's end are blank cells.
    virtual const Layout& layout() const = 0;
    virtual std::int32_t documentPages() const = 0;
    // The layout's sheets, front and back together.
    virtual int sheetCount() const = 0;
    // Sheet `sheet` (from 0, in sheet order) alone, made as `look` says. Raises
    // std::out_of_range for a sheet the layout does not have, and as save does for a document
    // that cannot be read.
    virtual PreviewSheet previewSheet(int sheet, const SheetLook& look) const = 0;

    // The files that save writes into `folder`, front first, as listoran-layout --impose
    // names them.
    virtual std::vector<std::string> files(const std::string& folder) const = 0;
    // Those of them that a file (or a link) already stands on.
    virtual std::vector<std::string> existingFiles(const std::string& folder) const = 0;
    // One-sided: the backs file of an earlier two-sided save in `folder`, which the fronts now
    // saved would leave beside them as if they were theirs.
    virtual std::vector<std::string> staleFiles(const std::string& folder) const = 0;
    // Removes them; returns those that could not be removed.
    virtual std::vector<std::string> removeStaleFiles(const std::string& folder) = 0;
    // How many sheets that a save (no side), or a print of the given lines of a side (the
    // whole side without lines), makes have no page of the document on them at all.
    virtual int blankSheets(std::optional<Side> side = {},
                            const std::optional<std::vector<int>>& lines = {}) const = 0;
    // Writes them on the paper of the user's locale, two-sided ones bound along `binding`,
    // without a margin, all or none; replace: files of those names may be replaced. Returns
    // false when progress cancelled it: then nothing is written.
    virtual bool save(const std::string& folder, bool replace, sheets::Binding binding,
                      const WorkProgress& progress) = 0;
    // Prints the sheets of the given lines of one list, in their order, as one job; without
    // lines, every sheet's side, the blank back of a last sheet without one included. With
    // settings.duplex, the one job is the duplex document of every sheet, whatever the side
    // and the lines. The backs go in settings.backsOrder: Same prints them, and the lines, in
    // sheet order. Returns the job, or nothing when progress cancelled it; no job is left
    // half-sent.
    virtual std::optional<PrintedSheets> print(Side side,
                                               const std::optional<std::vector<int>>& lines,
                                               const PrintSettings& settings,
                                               const WorkProgress& progress) = 0;
};

class Document {
public:
    virtual ~Document() = default;

    virtual std::int32_t pageCount() const = 0;
    // Whether more than half of its pages are wider than high as viewers show them.
    virtual bool mostPagesLandscape() const = 0;
    // What the user should be warned of once the document is open, each a message: that it
    // was damaged and read with repairs, and which pages could not be read; pages without a
    // size of their own; form fields whose values the sheets cannot show. None for a sound
    // document.
    virtual std::vector<std::string> warnings() const = 0;

    // The sheets of this layout. Pages of the layout past the document's end are blank cells.
    // Raises when the layout's first page is not in the document, saying what to change.
    virtual std::unique_ptr<Sheets> sheets(const Layout& layout) = 0;
};

// The preview window: one sheet at a time, its front and its back side by side, rendered off
// the window's thread. Object names, for tests and for reading its state: the window
// "SheetPreview"; "SheetText", the sheet's number and pages as text (also its accessible
// description), e.g. "Лист 1 из 4 · страницы 1–16"; "SheetNumber", the sheet number field;
// "FrontPicture" and "BackPicture"; "BackAsLies", the switch between the back as printed and
// as it lies behind the front; "LookText", what the sheets are made for. The window's
// property "picturesShown" holds the sheet (from 0) whose pictures are on show, -1 while they
// are being made or with nothing to show.
class SheetPreview {
public:
    virtual ~SheetPreview() = default;

    // Shows these sheets, made as `look` says, from sheet `sheet` (from 0; clamped to the
    // sheets). Replaces the sheets shown before and forgets their pictures.
    virtual void showSheets(std::shared_ptr<const Sheets> sheets, const SheetLook& look,
                            int sheet) = 0;
    // Moves to a sheet of the sheets on show (clamped to them).
    virtual void showSheet(int sheet) = 0;
    // There are no sheets to show: the lists are empty or no document is open.
    virtual void showNothing() = 0;
    // The sheet on show (from 0), or -1 with nothing on show.
    virtual int shownSheet() const = 0;
    virtual bool isVisible() const = 0;
};

class Module {
public:
    virtual ~Module() = default;

    // Reads a PDF document.
    virtual std::unique_ptr<Document> open(const std::string& path) = 0;

    // The print dialog for one list's sheets: the printers, the chosen printer's papers, the
    // turning of the backs, the copies, the margin and, two-sided, the binding and printing
    // both sides in one job, starting from what was chosen last and from `request`; the backs
    // take the copies and the binding of the fronts they follow. Nothing when the user cancels.
    // Raises when there is no printer to choose, saying why (no print system running, no
    // printer set up).
    virtual std::optional<PrintSettings> askPrintSettings(QWidget* parent, Side side,
                                                          const PrintRequest& request) = 0;

    // The two-sheet test of how a printer takes back a stack fed by hand (see
    // manual_duplex.h), for a printer the user chooses: it prints, shows the move, asks, and
    // keeps the answer for that printer. Raises as askPrintSettings does.
    virtual void testPrinter(QWidget* parent) = 0;

    // Once the fronts are sent: the move of the stack that the backs need, for the layout and
    // binding, with its picture and words, the input tray's side as the printer was tested, or
    // a suggestion to test it.
    virtual void showFrontsSent(QWidget* parent, const FrontsSent& sent) = 0;

    // The preview of the sheets (Документ → Просмотр листов…), a window of its own over
    // `parent`, made on the first call and shown by every call. The window then keeps it told
    // what to show.
    virtual SheetPreview& preview(QWidget* parent) = 0;
    // What the sheets are made as: the next print's settings once a printer was chosen in this
    // run, with the window's binding.
    virtual SheetLook sheetLook(sheets::Binding binding) const = 0;

    // Waits up to `within` for the preview's pictures that were still being drawn when they were
    // given up to end; whether they all have. Poppler may keep drawing a page of deeply nested
    // forms for hours before it asks whether to stop, and the module's static objects must not
    // go from under it: a program that ends while one is drawn ends without destroying them.
    virtual bool previewDrawingEnded(std::chrono::milliseconds within) = 0;
};

}  // namespace listoran::document

// The module's one entry point, found by name when the module is loaded.
extern "C" listoran::document::Module* listoran_document_module();
inline constexpr char kDocumentModuleEntry[] = "listoran_document_module";
