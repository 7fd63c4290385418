// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of listoran-printing.so.
#include "printing_module.h"

namespace sheets = listoran::sheets;

extern "C" __attribute__((visibility("default"))) const listoran::cli::PrintingModule*
listoran_printing_module() {
    static const listoran::cli::PrintingModule module{
        &sheets::listPrinters,
        &sheets::printerPapers,
        static_cast<std::optional<int> (*)(const std::string&, const sheets::PrintJob&,
                                           std::span<const char>, const sheets::Progress&)>(
            &sheets::printPdf),
        static_cast<std::optional<int> (*)(const std::string&, const sheets::PrintJob&, int,
                                           const sheets::Progress&)>(&sheets::printPdf),
    };
    return &module;
}
