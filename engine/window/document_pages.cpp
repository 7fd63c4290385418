// SPDX-License-Identifier: GPL-3.0-or-later
#include "document_pages.h"

namespace listoran {

void checkDocumentPages(std::int32_t pages) {
    if (pages < 1) throw DocumentError("В документе нет ни одной страницы");
    if (pages > kMaxDocumentPages) {
        throw DocumentError("В документе " + pagesWord(pages) + ", а окно программы работает " +
                            "с документами до " + std::to_string(kMaxDocumentPages) +
                            " страниц. Такой документ разложит по листам программа " +
                            "listoran-layout (listoran-layout --impose ФАЙЛ.pdf)");
    }
}

void checkLayoutInDocument(const Layout& layout, std::int32_t documentPages) {
    const std::int32_t first = layout.job().firstPage;
    if (first >= 1 && first <= documentPages) return;
    throw DocumentError("Первой страницы " + std::to_string(first) + " нет в документе: в нём " +
                        pagesWord(documentPages) + ", с 1 по " + std::to_string(documentPages) +
                        ". Исправьте номер первой страницы и снова сформируйте списки");
}

}  // namespace listoran
