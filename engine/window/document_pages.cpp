// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/window/document_pages.h"

#include <string>

namespace listoran {

// Refuses a document whose page count the window cannot work with, raising a separate message for
// an empty one and for one above the limit; exactly 1 and exactly kMaxDocumentPages pass.
void checkDocumentPages(std::int32_t pages) {
    if (pages < 1) throw DocumentError("В документе нет ни одной страницы");
    if (pages > kMaxDocumentPages) {
        throw DocumentError("В документе " + pagesWord(pages) + ", а окно программы работает " +
                            "с документами до " + std::to_string(kMaxDocumentPages) +
                            " страниц. Такой документ разложит по листам программа " +
                            "listoran-layout (listoran-layout --impose ФАЙЛ.pdf)");
    }
}

}  // namespace listoran
