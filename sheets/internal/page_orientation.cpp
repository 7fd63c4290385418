// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/internal/page_orientation.h"

#include <algorithm>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "sheets/page_view.h"

namespace listoran::sheets {

// Compares the sides of the box that viewers show, after the page's rotation, and counts the wide
// pages of a range by that test. Nothing is kept between calls.
bool shownLandscape(QPDFPageObjectHelper& page) {
    const QPDFObjectHandle::Rectangle box = shownBox(page);
    const double width = box.urx - box.llx;
    const double height = box.ury - box.lly;
    const bool quarterTurned = shownRotation(page) % 180 != 0;
    // A turn of 90 or 270 swaps the sides: a 612 by 792 page with /Rotate 90 is landscape.
    return quarterTurned ? height > width : width > height;
}

bool mostPagesLandscape(const std::vector<QPDFObjectHandle>& pages, std::int32_t first,
                        std::int32_t last) {
    const std::int64_t from = std::max<std::int64_t>(first, 1);
    const std::int64_t to = std::min<std::int64_t>(last, static_cast<std::int64_t>(pages.size()));
    if (from > to) return false;
    std::int64_t landscape = 0;
    for (std::int64_t number = from; number <= to; ++number) {
        QPDFPageObjectHelper page(pages[static_cast<std::size_t>(number - 1)]);
        if (shownLandscape(page)) ++landscape;
    }
    // Strictly more than half: 2 of 4 gives 4 > 4, false.
    return 2 * landscape > to - from + 1;
}

}  // namespace listoran::sheets
