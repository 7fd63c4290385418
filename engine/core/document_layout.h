// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A layout against the document its pages come from: which layouts can be printed from it.

#include <cstdint>

#include "engine/core/errors.h"
#include "engine/core/layout.h"

namespace listoran {

// A document that cannot be worked on, or a layout that cannot be printed from it.
class DocumentError : public Error {
public:
    using Error::Error;
};

// Raises DocumentError when the layout's first page is below 1 or past the document's end:
// its sheets could not show the pages the lists name. Pages past the end after a first page
// inside the document are fine; they print as blank cells.
void checkLayoutInDocument(const Layout& layout, std::int32_t documentPages);

}  // namespace listoran
