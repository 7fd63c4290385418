// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/paper_text.h"

#include <cmath>
#include <cstdlib>

namespace listoran::sheets {

std::string millimetres(double points) {
    // Millimetres made into points and back may come out a hair under a half tenth: without
    // the nudge, some lengths like 4,25 мм would round down.
    const double tenths = points / kPointsPerMm * 10;
    const long rounded = std::lround(tenths + std::copysign(1e-7, tenths));
    std::string text = std::to_string(std::labs(rounded) / 10);
    if (rounded < 0) text.insert(0, "-");
    if (rounded % 10 != 0) text += "," + std::to_string(std::labs(rounded % 10));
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
