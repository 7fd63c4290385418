// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PDF document read with qpdf, whose sheets are written and printed by the code that
// listoran-layout --impose uses.

#include <memory>
#include <string>

#include "document/document_module.h"

namespace listoran::document {

// Raises sheets::SheetError for a file that is no readable PDF.
std::unique_ptr<Document> openPdfDocument(const std::string& path);

}  // namespace listoran::document
