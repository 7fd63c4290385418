// SPDX-License-Identifier: GPL-3.0-or-later
#include "printer_test_sheets.h"

// Stand-in until the sheets are drawn.
namespace listoran::document {

std::string printerTestFronts(const sheets::PaperSize&) { return {}; }
std::string printerTestBacks(const sheets::PaperSize&) { return {}; }

}  // namespace listoran::document
