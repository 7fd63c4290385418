// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's document against the layout: which documents the window takes, and which
// layouts can be printed from one.

#include <cstdint>
#include <string>

#include "errors.h"
#include "layout.h"
#include "pages_word.h"  // for those who report a document's pages along with these checks

namespace listoran {

// The largest page count the window works with: the last page field goes no higher, and no
// longer document opens.
inline constexpr std::int32_t kMaxDocumentPages = 1000;

// A document the window does not take, or a layout that cannot be printed from it.
class DocumentError : public Error {
public:
    using Error::Error;
};

// Raises DocumentError for a document without pages or with more than kMaxDocumentPages.
void checkDocumentPages(std::int32_t pages);

// Raises DocumentError when the layout's first page is below 1 or past the document's end:
// its sheets could not show the pages the lists name. Pages past the end after a first page
// inside the document are fine; they print as blank cells.
void checkLayoutInDocument(const Layout& layout, std::int32_t documentPages);

}  // namespace listoran
