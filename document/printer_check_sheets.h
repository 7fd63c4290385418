// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer test's two sheets as PDF documents, one page a side, on the printer's paper: the
// fronts a large "1" and "2", the backs a large "А" and "Б". Each page's character is text, and
// its arrow points to the page's top edge, where a line of instruction stands: a reader of the
// printed sheet (or of the document) tells the arrow's edge by where that line is.

#include <string>

#include "sheets/paper_size.h"

namespace listoran::document {

// The PDF document's bytes. Raise std::invalid_argument for a paper without a size.
std::string printerTestFronts(const sheets::PaperSize& paper);  // pages "1", "2"
std::string printerTestBacks(const sheets::PaperSize& paper);   // pages "А", "Б"

// Where things stand on a test page, in parts of its width (x) and height (y) from its top
// left corner, so that the question's pictures of a sheet show them where the paper has them.
// The arrow stands left of the character and above the middle: seen through the paper from
// the back it lands elsewhere than the back's own arrow, whichever way the sheet was turned.
inline constexpr double kTestLineY = 0.07;           // the middle of the line of instruction
inline constexpr double kTestCharacterHeight = 0.4;  // the character's font size
inline constexpr double kTestArrowX = 0.18;
inline constexpr double kTestArrowTailY = 0.46;
inline constexpr double kTestArrowTipY = 0.2;

}  // namespace listoran::document
