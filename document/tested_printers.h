// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two-sheet test found for each printer (see manual_duplex.h), kept in the program's
// settings so that it holds for every later backs job to that printer, after a restart too.
// Only tested printers are kept. A printer is known by its printer-uuid and its queue's name
// together, so that two queues of one printer are tested apart and a renamed queue, or a queue
// that now leads to another printer, counts as untested; a server that gives no uuid has its
// printers known by their queue names.

#include <optional>
#include <string>

#include "sheets/manual_duplex.h"
#include "sheets/print_service.h"

namespace listoran::document {

// What the test found for the printer; nothing when it was not tested (or was forgotten).
std::optional<sheets::ManualDuplex> testedPrinter(const sheets::Printer& printer);
// Keeps what the test found, in place of anything found before, and checks that it was written.
// Returns nothing when it was; else where and why it could not be, for the user («файл
// настроек «…»: нет права на запись в этот файл»): then it holds until the program ends.
std::optional<std::string> keepTestedPrinter(const sheets::Printer& printer,
                                             const sheets::ManualDuplex& found);
// Forgets it: the printer is untested again.
void forgetTestedPrinter(const sheets::Printer& printer);

}  // namespace listoran::document
