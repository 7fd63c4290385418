// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/printing_on_signal.h"

#include <utility>

#include "cli/removal_on_signal.h"

namespace listoran::cli {

sheets::PrintService cancelledBySignal(sheets::PrintService printing) {
    printing.printPdf = [send = std::move(printing.printPdf)](
                            const std::string& printer, const sheets::PrintJob& job,
                            std::span<const char> document, const sheets::Progress& progress) {
        // Cancelling a job takes a talk with the print server, which no signal handler may
        // start: the handler only keeps the signal, the send sees it in its progress (asked
        // several times a second) and cancels the job it made, and the program then ends by it.
        const HeldSignal held;
        const sheets::Progress goOn = [&](std::int64_t done, std::int64_t total) {
            return held.arrived() == 0 && (!progress || progress(done, total));
        };
        std::optional<int> id;
        try {
            id = send(printer, job, document, goOn);
        } catch (...) {
            if (held.arrived() != 0) endBySignal(held.arrived());
            throw;
        }
        if (held.arrived() != 0) endBySignal(held.arrived());
        return id;
    };
    return printing;
}

}  // namespace listoran::cli
