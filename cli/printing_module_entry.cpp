// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of listoran-printing.so.
#include "cli/printing_module.h"
#include "sheets/cups_printing.h"

extern "C" __attribute__((visibility("default"))) const listoran::sheets::PrintService*
listoran_printing_module() {
    static const listoran::sheets::PrintService service = listoran::sheets::cupsPrinting();
    return &service;
}
