// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing through CUPS: the printers it offers, and one finished PDF document sent to one of
// them as one job. Shared by listoran-layout and the window; no Qt here.
//
// The server is the one libcups finds (the CUPS_SERVER variable, then client.conf, then the
// local scheduler). Every call opens a connection of its own, so calls may run on any thread.
// Messages are in the command line's style: Russian, starting in lower case, no final period.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace listoran::cli {

struct Printer {
    std::string name;
    bool isDefault = false;  // the user's or the system's default printer

    friend bool operator==(const Printer&, const Printer&) = default;
};

enum class PrintFailure {
    ServerUnavailable,  // CUPS is not running or cannot be reached
    NoPrinters,         // CUPS knows no printer at all
    UnknownPrinter,     // no printer of that name
    PrinterRefuses,     // the printer is stopped, does not accept jobs, or refused this one
    SendFailed,         // the document could not be read or the connection broke off
};

class PrintError : public std::runtime_error {
public:
    PrintError(PrintFailure failure, const std::string& message)
        : std::runtime_error(message), m_failure(failure) {}
    PrintFailure failure() const { return m_failure; }

private:
    PrintFailure m_failure;
};

// The printers CUPS offers, each once (option sets saved under a printer's name are not listed
// apart from it), in the order CUPS gives them. Raises PrintError (ServerUnavailable, NoPrinters).
std::vector<Printer> listPrinters();

// Called on the sending thread while a document is being sent: after each piece, and every
// second while the server keeps the program waiting. Gets the bytes sent so far and the document's
// size (0 when it is not known); returns false to cancel the job.
using PrintProgress = std::function<bool(std::uint64_t sent, std::uint64_t total)>;

// Sends a PDF document to a printer as one job, printed one-sided, one page per sheet side, one
// copy, every page; `title` names the job in the printer's queue. Returns the job's id, or
// nothing when `progress` cancelled it. On any failure and on cancelling, the job, once
// created, is cancelled, so no half-sent job is left in the queue. Raises PrintError.
std::optional<int> printPdf(const std::string& printer, const std::string& title,
                            std::span<const char> document, const PrintProgress& progress = {});
// The same, with the document read from an open file descriptor to its end (from its current
// offset; the descriptor stays open).
std::optional<int> printPdf(const std::string& printer, const std::string& title, int fd,
                            const PrintProgress& progress = {});

}  // namespace listoran::cli
