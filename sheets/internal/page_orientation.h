// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which way the pages of a document stand as viewers show them: a booklet of wide pages is
// better bound along their top edge, and a page that stands the other way than most pages of a
// job is turned into its cell.

#include <cstdint>
#include <vector>

class QPDFObjectHandle;
class QPDFPageObjectHelper;

namespace listoran::sheets {

// Whether the page is wider than high as viewers show it, after its /Rotate. A square page is
// not.
bool shownLandscape(QPDFPageObjectHelper& page);

// Whether more than half of the pages first..last (numbers from 1; the part of the range that
// the document has) are landscape, of the document's pages in order. False when the range holds
// no page of the document. A SourceDocument keeps the answer for each range.
bool mostPagesLandscape(const std::vector<QPDFObjectHandle>& pages, std::int32_t first,
                        std::int32_t last);

}  // namespace listoran::sheets
