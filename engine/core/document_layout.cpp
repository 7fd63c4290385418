// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/document_layout.h"

#include <string>

#include "engine/core/pages_word.h"

namespace listoran {

// Stops a layout whose first page is not in the document by throwing a DocumentError that tells
// the user the valid range; the layout's other pages are not checked here.
void checkLayoutInDocument(const Layout& layout, std::int32_t documentPages) {
    const std::int32_t first = layout.job().firstPage;
    // Pages count from 1: of 10 pages, 1 and 10 pass, 0 and 11 throw; with 0 pages every number
    // throws.
    if (first >= 1 && first <= documentPages) return;
    throw DocumentError("Первой страницы " + std::to_string(first) + " нет в документе: в нём " +
                        pagesWord(documentPages) + ", с 1 по " + std::to_string(documentPages) +
                        ". Исправьте номер первой страницы и снова сформируйте списки");
}

}  // namespace listoran
