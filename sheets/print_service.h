// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print system as the sheets see it: the printers it offers, their papers, and one finished
// PDF document sent to one of them as one job that says what its pages are. The sheets print
// through whichever service they are handed: the one of libcups (cups_printing.h), or
// listoran-layout's, which loads its printing module the first time it is called.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sheets/paper_size.h"
#include "sheets/progress.h"

namespace listoran::sheets {

struct Printer {
    std::string name;
    bool isDefault = false;  // the user's or the system's default printer
    // The printer's printer-uuid ("urn:uuid:..."), which stays when the queue is renamed; empty
    // when the server does not say.
    std::string uuid;

    friend bool operator==(const Printer&, const Printer&) = default;
};

// How the printer lays a job's pages on its sheets.
enum class JobSides {
    OneSided,           // one page per sheet, on its front
    TwoSidedLongEdge,   // page pairs on both sides, the back turned over the long edge
    TwoSidedShortEdge,  // the same, turned over the short edge
};

// What a job's pages are, so that nothing the queue would do by default changes them.
struct PrintJob {
    std::string title;  // names the job in the printer's queue
    // The paper the pages are made for; unset: the queue's own.
    std::optional<PaperSize> paper;
    JobSides sides = JobSides::OneSided;
};

// One paper a printer offers.
struct PrinterPaper {
    std::string name;   // CUPS's name for it: "iso_a4_210x297mm"
    std::string shown;  // as CUPS shows it to the user: "A4"
    PaperSize size;
    bool loaded = false;  // in a tray now, as far as the printer knows
    // The largest of the four margins the printer cannot print on this paper, in points.
    double unprintableMargin = 0;

    friend bool operator==(const PrinterPaper&, const PrinterPaper&) = default;
};

struct PrinterPapers {
    std::vector<PrinterPaper> papers;  // the loaded ones first, each size once
    std::optional<PaperSize> defaultPaper;
    bool twoSided = false;  // the printer prints both sides of a sheet (its sides-supported)
    // The printer says which sides it prints at all: a queue that passes jobs on unread, with
    // no driver, says nothing, and whether it prints both sides is not known.
    bool sidesReported = false;
};

// The calls of a print system. Each raises SheetError for what went wrong; progress(0, 1) is
// asked while the server keeps a call waiting, and false stops the call (Cancelled).
struct PrintService {
    // The printers, each once, in the order the system gives them. Raises PrintSystem,
    // NoPrinters, Cancelled.
    std::function<std::vector<Printer>(const Progress& progress)> listPrinters;
    // The papers a printer offers and its default one; none of either when it does not say.
    // Raises PrintSystem, NoPrinters, UnknownPrinter, Cancelled.
    std::function<PrinterPapers(const std::string& printer, const Progress& progress)>
        printerPapers;
    // Sends a PDF document as one job, printed as `job` says, every page in order, unscaled, one
    // copy. progress also hears the bytes sent out of the document's size. Returns the job's id,
    // or nothing when progress cancelled it; no half-sent job is left in the queue. Raises
    // PrintSystem, NoPrinters, UnknownPrinter, PrinterRefuses, SendFailed, and ServerCancelled
    // for a job that the server cancelled as it was sent.
    std::function<std::optional<int>(const std::string& printer, const PrintJob& job,
                                     std::span<const char> document, const Progress& progress)>
        printPdf;
};

}  // namespace listoran::sheets
