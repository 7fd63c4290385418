// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lengths and papers as the program's messages and windows show them: millimetres to a tenth,
// with the Russian decimal comma, a whole number without its ",0". The window wraps them in
// QString::fromStdString.
//
//   lengthText(4.2 * kPointsPerMm)          // "4,2 мм"
//   paperText(kPaperA4)                     // "A4 (210 × 297 мм)"
//   paperText({288, 432}, "4x6")            // "4x6 (101,6 × 152,4 мм)"
//   paperText({360, 936}, "5 x 13 \"")      // "5 × 13 дюймов"

#include <string>
#include <string_view>

#include "sheets/paper_size.h"

namespace listoran::sheets {

// A length in points as millimetres, rounded to a tenth (halves away from zero), without its
// unit: "4,2", "5", "0".
std::string millimetres(double points);
// The same with its unit: "4,2 мм".
std::string lengthText(double points);
// Width and height as they are: "297 × 210 мм".
std::string sizeText(const PaperSize& size);
// A paper by the program's own name for it, when it is one of the named papers either way
// round ("A4 (210 × 297 мм)"); else its size, after `name` when one is given ("4x6 (101,6 ×
// 152,4 мм)", "150 × 100 мм"). A name that only gives the size with its unit ("105 x 148 mm",
// "5 x 13 \"") is not repeated: the size is said once, in inches when the name gives inches
// ("5 × 13 дюймов").
std::string paperText(const PaperSize& size, std::string_view name = {});

}  // namespace listoran::sheets
