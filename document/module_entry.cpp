// SPDX-License-Identifier: GPL-3.0-or-later
// The one symbol that listoran-document.so exports.

#include "document/pdf_module.h"

extern "C" __attribute__((visibility("default"))) listoran::document::Module*
listoran_document_module() {
    return &listoran::document::pdfModule();
}
