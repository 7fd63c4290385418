// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Papers, lengths and the sheets' other words as the windows show them: the sheets' one
// formatter (paper_text.h, binding_text.h), as Qt text, so that a dialog, the menu, the preview
// and an error say the same «4,2 мм», «Слева».

#include <QString>
#include <string_view>

#include "sheets/paper_size.h"
#include "sheets/paper_text.h"

namespace listoran::desktop {

// A text of the sheets' (UTF-8, as all their words are) as Qt text.
inline QString sheetsText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// "A4 (210 × 297 мм)"; for a paper the program has no name of its own for, its size after
// `name` when one is given: "4x6 (101,6 × 152,4 мм)".
inline QString paperText(const sheets::PaperSize& size, std::string_view name = {}) {
    return QString::fromStdString(sheets::paperText(size, name));
}

// A length in points as millimetres to a tenth: "4,2 мм".
inline QString lengthText(double points) {
    return QString::fromStdString(sheets::lengthText(points));
}

}  // namespace listoran::desktop
