// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's document: which documents the window takes.

#include <cstdint>

#include "engine/core/document_layout.h"
#include "engine/core/pages_word.h"  // for those who report a document's pages along with these checks

namespace listoran {

// The largest page count the window works with: the last page field goes no higher, and no
// longer document opens.
inline constexpr std::int32_t kMaxDocumentPages = 1000;

// Raises DocumentError for a document without pages or with more than kMaxDocumentPages.
void checkDocumentPages(std::int32_t pages);

}  // namespace listoran
