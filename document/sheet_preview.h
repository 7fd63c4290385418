// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview of the sheets: one sheet at a time, its front and its back side by side, as the
// next print or save makes them (see SheetPreview in document_module.h).

#include <chrono>

#include "document/document_module.h"
#include "document/sheet_renderer.h"

class QWidget;

namespace listoran::document {

// Makes the preview window, a window of its own over parent, which owns it. A side whose
// picture is not drawn within `sideLimit` says so instead.
SheetPreview* makeSheetPreview(QWidget* parent,
                               std::chrono::milliseconds sideLimit = kSideTimeLimit);

}  // namespace listoran::document
