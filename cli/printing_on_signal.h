// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A print job that a signal interrupts is cancelled, not left in the queue: SIGINT, SIGTERM,
// SIGHUP or SIGQUIT while a job is sent stops the sending, which cancels the job it created, and
// then ends the program by the signal (see removal_on_signal.h).

#include "sheets/print_service.h"

namespace listoran::cli {

// `printing`, its printPdf stopped by those signals.
sheets::PrintService cancelledBySignal(sheets::PrintService printing);

}  // namespace listoran::cli
