// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The module's work, for its entry point and for tests that link it in.

#include "document/document_module.h"

namespace listoran::document {

Module& pdfModule();

}  // namespace listoran::document
