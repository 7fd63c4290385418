// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout of a job as listoran-layout prints it: built, checked and selected by the engine
// exactly as the window does it, then written as text or JSON.

#include <cstdint>
#include <string>
#include <vector>

#include "selection.h"

namespace listoran::cli {

// Builds the lists of the job with every line of both lists selected, as after «Выделить все»
// on each side. Raises LostPagesError, before building anything, for a two-sided job that
// would leave pages out.
Results buildSelectedLayout(std::int32_t first, std::int32_t last, std::int32_t perSheet,
                            bool twoSided);

// "front: <copy text>\n", and for a two-sided job "back: <copy text>\n" after it.
std::string plainText(const Results& r, bool twoSided);

// The copy text of one side and a newline.
std::string sideText(const Results& r, Side side);

// The lines of both lists, on one line:
// {"front": ["8,1,", "6,3,"], "back": ["4,5,", "2,7,"]}
std::string jsonText(const Results& r);

// The page numbers of a list's lines, in list order.
std::vector<std::int32_t> listedPages(const LayoutList& list);

}  // namespace listoran::cli
