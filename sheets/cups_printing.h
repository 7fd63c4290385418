// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing through CUPS: the print service (print_service.h) of libcups, and its calls.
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

#include "sheets/print_service.h"

namespace listoran::sheets {

// The calls below as a print service, for the sheets to print through.
PrintService cupsPrinting();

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
// half-sent job is left in the queue. A job that the server cancelled or aborted while it was
// sent, or by the time it was sent whole, raises ServerCancelled. Raises SheetError (PrintSystem,
// NoPrinters, UnknownPrinter, PrinterRefuses, SendFailed, ServerCancelled).
std::optional<int> printPdf(const std::string& printer, const PrintJob& job,
                            std::span<const char> document, const Progress& progress = {});
// The same, with the document read from an open file descriptor to its end (from its current
// offset; the descriptor stays open).
std::optional<int> printPdf(const std::string& printer, const PrintJob& job, int fd,
                            const Progress& progress = {});

}  // namespace listoran::sheets
