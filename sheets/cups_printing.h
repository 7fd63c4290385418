// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing through CUPS: the printers it offers, and one finished PDF document sent to one of
// them as one job.
//
// The server is the one libcups finds (the CUPS_SERVER variable, then client.conf, then the
// local scheduler). Every call opens a connection of its own, so calls may run on any thread.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "progress.h"

namespace listoran::sheets {

struct Printer {
    std::string name;
    bool isDefault = false;  // the user's or the system's default printer

    friend bool operator==(const Printer&, const Printer&) = default;
};

// The printers CUPS offers, each once (option sets saved under a printer's name are not listed
// apart from it), in the order CUPS gives them. Raises SheetError (PrintSystem, NoPrinters).
std::vector<Printer> listPrinters();

// Sends a PDF document to a printer as one job, printed one-sided, one page per sheet side, one
// copy, every page; `title` names the job in the printer's queue. progress is called after each
// piece sent and every second while the server keeps the program waiting, with the bytes sent
// so far out of the document's size. Returns the job's id, or nothing when progress cancelled
// it. On any failure and on cancelling, the job, once created, is cancelled, so no half-sent job
// is left in the queue. Raises SheetError (PrintSystem, NoPrinters, UnknownPrinter,
// PrinterRefuses, SendFailed).
std::optional<int> printPdf(const std::string& printer, const std::string& title,
                            std::span<const char> document, const Progress& progress = {});
// The same, with the document read from an open file descriptor to its end (from its current
// offset; the descriptor stays open).
std::optional<int> printPdf(const std::string& printer, const std::string& title, int fd,
                            const Progress& progress = {});

}  // namespace listoran::sheets
