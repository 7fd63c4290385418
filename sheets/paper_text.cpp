// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/paper_text.h"

#include <cmath>
#include <cstdio>

namespace listoran::sheets {

std::string millimetres(double points) {
    // Millimetres made into points and back may come out a hair under a half tenth: without
    // the nudge, some lengths like 4,25 мм would round down.
    const double tenths = points / kPointsPerMm * 10;
    const double rounded = std::round(tenths + std::copysign(1e-7, tenths));
    // Whole millimetres as a double, not a long: a length far past any paper is said as it is,
    // not wrapped round.
    const double whole = std::trunc(std::fabs(rounded) / 10);
    const int tenth = static_cast<int>(std::fabs(rounded) - whole * 10);
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", whole);
    std::string text = digits;
    if (rounded < 0) text.insert(0, "-");
    if (tenth > 0 && tenth < 10) text += "," + std::to_string(tenth);
    return text;
}

std::string lengthText(double points) { return millimetres(points) + " мм"; }

std::string sizeText(const PaperSize& size) {
    return millimetres(size.width) + " × " + millimetres(size.height) + " мм";
}

std::string paperText(const PaperSize& size, std::string_view name) {
    for (const OfferedPaper& offered : kOfferedPapers) {
        if (samePaper(offered.size, size) || samePaper(offered.size, {size.height, size.width})) {
            return std::string(offered.shown);
        }
    }
    if (name.empty()) return sizeText(size);
    return std::string(name) + " (" + sizeText(size) + ")";
}

}  // namespace listoran::sheets
