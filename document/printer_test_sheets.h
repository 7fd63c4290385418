// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer test's two sheets as PDF documents, one page a side, on the printer's paper: the
// fronts a large "1" and "2", the backs a large "А" and "Б". Each page's character is text, and
// its arrow points to the page's top edge, where a line of instruction stands: a reader of the
// printed sheet (or of the document) tells the arrow's edge by where that line is.

#include <string>

#include "paper_size.h"

namespace listoran::document {

std::string printerTestFronts(const sheets::PaperSize& paper);  // pages "1", "2"
std::string printerTestBacks(const sheets::PaperSize& paper);   // pages "А", "Б"

}  // namespace listoran::document
