// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// listoran-layout's printing, in a module of its own, listoran-printing.so: libcups and the
// TLS, Kerberos and service-discovery libraries it brings in take as long to load as a small
// job takes to run, and most runs print nothing. The module is the print service of libcups
// (cups_printing.h) behind one entry point; the program hands the sheets a print service that
// loads the module the first time it is called (printing_module_loader.cpp), and its calls
// raise SheetError as ever.

#include "sheets/print_service.h"

namespace listoran::cli {

// The print service of listoran-printing.so, loaded on the first call of any of its functions;
// a module that cannot be found or loaded raises SheetError (PrintSystem) there.
sheets::PrintService printingModule();

}  // namespace listoran::cli

// The module's one entry point, found by name when the module is loaded.
extern "C" const listoran::sheets::PrintService* listoran_printing_module();
inline constexpr char kPrintingModuleEntry[] = "listoran_printing_module";
inline constexpr char kPrintingModuleFile[] = "listoran-printing.so";
