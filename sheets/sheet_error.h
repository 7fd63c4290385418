// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one error of the sheets' work: what went wrong, as a kind that callers act on (the
// command line turns it into its exit status, the window into its message), and a message for
// the user: Russian, starting in lower case, without a final period, every outside name in it
// masked and quoted.

#include <stdexcept>
#include <string>

namespace listoran::sheets {

enum class Failure {
    NotFound,         // the document or a folder named does not exist
    CannotRead,       // the document cannot be opened or read, or is no regular file
    NotPdf,           // damaged beyond reading, or no PDF at all
    Encrypted,        // a PDF that needs a password to be read
    DocumentChanged,  // the document's file was written over after it was opened
    PrintForbidden,   // a PDF whose permissions forbid printing it
    NotInDocument,    // the job needs pages that the document does not have
    BadPaper,         // a paper size that is not known or makes no sheet
    TargetExists,     // a file would be replaced without leave
    FolderInTheWay,   // a folder stands where a file is to be written
    TargetIsSource,   // a file to be written is the document itself, by any of its names
    CannotWrite,      // a file or its folder cannot be written
    NothingToPrint,   // the sides asked for have no page
    TooManySides,     // a print job would hold more sides than one job may (kMaxPrintedSides)
    PrintSystem,      // the print service is not running or cannot be reached
    NoPrinters,       // the print service knows no printer at all
    UnknownPrinter,   // no printer of that name
    PrinterRefuses,   // the printer is stopped, takes no jobs, or refused this one
    SendFailed,       // the job could not be sent whole
    ServerCancelled,  // the print server cancelled or aborted the job as it was sent
    Cancelled,        // the progress callback asked to stop
    OutOfMemory,      // memory ran short, whatever the document (memory_shortage.h)
};

class SheetError : public std::runtime_error {
public:
    SheetError(Failure failure, const std::string& message)
        : std::runtime_error(message), m_failure(failure) {}
    Failure failure() const { return m_failure; }

private:
    Failure m_failure;
};

// Runs work that progress may cancel: false when it was cancelled, the one failure that a
// caller who asked for the cancel does not report. Other failures go on.
template <typename Work>
bool unlessCancelled(Work&& work) {
    try {
        work();
        return true;
    } catch (const SheetError& e) {
        if (e.failure() != Failure::Cancelled) throw;
        return false;
    }
}

}  // namespace listoran::sheets
