// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/exit_status.h"

namespace listoran::cli {

// Picks the exit status from the kind of failure and returns, without throwing, a JobError that
// carries the error's own text, extended in one case.
JobError jobError(const sheets::SheetError& error) {
    using sheets::Failure;
    // There is no default label, so a compiler's enum switch warning can point out an unlisted
    // Failure; at run time such a value would end as kExitBadInput.
    switch (error.failure()) {
        case Failure::CannotWrite:
        // Cancelled exits with 1 like a failed write, whereas ServerCancelled below exits with 4.
        case Failure::Cancelled:
            return {kExitWriteFailed, error.what()};
        case Failure::TargetExists:
            return {kExitBadInput,
                    std::string(error.what()) + "; чтобы заменить его, укажите --force"};
        case Failure::PrintSystem:
        case Failure::NoPrinters:
        case Failure::UnknownPrinter:
        case Failure::PrinterRefuses:
        case Failure::SendFailed:
        case Failure::ServerCancelled:
            return {kExitPrintFailed, error.what()};
        case Failure::OutOfMemory:
            return {kExitOutOfMemory, error.what()};
        case Failure::NotFound:
        case Failure::CannotRead:
        case Failure::NotPdf:
        case Failure::Encrypted:
        case Failure::DocumentChanged:
        case Failure::PrintForbidden:
        case Failure::NotInDocument:
        case Failure::BadPaper:
        case Failure::NothingToPrint:
        case Failure::TooManySides:
        case Failure::FolderInTheWay:
        case Failure::TargetIsSource:
            // Leaves the switch for the shared return of status 2.
            break;
    }
    return {kExitBadInput, error.what()};
}

}  // namespace listoran::cli
