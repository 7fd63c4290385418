// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// listoran-layout's printing, in a module of its own, listoran-printing.so: libcups and the
// TLS, Kerberos and service-discovery libraries it brings in take as long to load as a small
// job takes to run, and most runs print nothing. The program loads the module the first time
// it talks to the print system (printing_module_loader.cpp); the module is the sheets' printing
// functions (cups_printing.h) behind one entry point, and they raise SheetError as ever.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cups_printing.h"

namespace listoran::cli {

struct PrintingModule {
    std::vector<sheets::Printer> (*listPrinters)(const sheets::Progress& progress);
    sheets::PrinterPapers (*printerPapers)(const std::string& printer,
                                           const sheets::Progress& progress);
    std::optional<int> (*printBytes)(const std::string& printer, const sheets::PrintJob& job,
                                     std::span<const char> document,
                                     const sheets::Progress& progress);
    std::optional<int> (*printFile)(const std::string& printer, const sheets::PrintJob& job, int fd,
                                    const sheets::Progress& progress);
};

}  // namespace listoran::cli

// The module's one entry point, found by name when the module is loaded.
extern "C" const listoran::cli::PrintingModule* listoran_printing_module();
inline constexpr char kPrintingModuleEntry[] = "listoran_printing_module";
inline constexpr char kPrintingModuleFile[] = "listoran-printing.so";
