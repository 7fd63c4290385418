// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing through CUPS: the printers it offers, their papers, and one finished PDF document
// sent to one of them as one job that says what its pages are.
//
// The server is the one libcups finds (the CUPS_SERVER variable, then client.conf, then the
// local scheduler). Every call opens a connection of its own, so calls may run on any thread.
// No call waits on the server longer than printServerPatience() in all: one that does raises
// SheetError (PrintSystem) saying that the server did not answer, and a server that breaks the
// connection off in the middle of a call is said to have done so.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "paper_size.h"
#include "progress.h"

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
};

// How long one call may wait on the print server in all: 10 seconds, or the seconds that the
// LISTORAN_CUPS_TIMEOUT variable gives (a positive number up to 3600).
std::chrono::milliseconds printServerPatience();

// The printers CUPS offers, each once (option sets saved under a printer's name are not listed
// apart from it), in the order CUPS gives them. progress(0, 1) is asked several times a second
// while the server keeps the call waiting; false stops it. Raises SheetError (PrintSystem,
// NoPrinters, Cancelled).
std::vector<Printer> listPrinters(const Progress& progress = {});

// The papers a printer offers and its default one; none of either when it does not say.
// progress as for listPrinters. Raises SheetError (PrintSystem, NoPrinters, UnknownPrinter,
// Cancelled).
PrinterPapers printerPapers(const std::string& printer, const Progress& progress = {});

// Sends a PDF document to a printer as one job, printed as `job` says, one page per sheet side,
// every page in the document's order, unscaled, one copy, without banner pages. progress is called
// after each piece sent and several times a second while the server keeps the program waiting, with
// the bytes sent so far out of the document's size. Returns the job's id, or nothing when progress
// cancelled it. On any failure and on cancelling, the job, once created, is cancelled, so no
// half-sent job is left in the queue. Raises SheetError (PrintSystem, NoPrinters, UnknownPrinter,
// PrinterRefuses, SendFailed).
std::optional<int> printPdf(const std::string& printer, const PrintJob& job,
                            std::span<const char> document, const Progress& progress = {});
// The same, with the document read from an open file descriptor to its end (from its current
// offset; the descriptor stays open).
std::optional<int> printPdf(const std::string& printer, const PrintJob& job, int fd,
                            const Progress& progress = {});

}  // namespace listoran::sheets
