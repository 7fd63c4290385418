// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout of a job as listoran-layout prints it: the lines of the window's lists and their
// copy text, made by the engine's formatter.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/layout.h"

namespace listoran::cli {

// The layout of the job. Raises LostPagesError for a two-sided job that would leave pages
// out, and IntegerOverflowError as the layout does.
Layout layoutWithEveryPage(const Job& job);

// "front: <copy text of every front line>\n", and for a two-sided job
// "back: <copy text of every back line>\n" after it.
std::string plainText(const Layout& layout);

// The copy text of every line of one side, and a newline.
std::string sideText(const Layout& layout, Side side);

// The lines of both lists, as one line of JSON, front first:
// {"front":["8,1,","6,3,"],"back":["4,5,","2,7,"]}
std::string jsonText(const Layout& layout);

// The pages of a list's lines, in list order: what a document of that side holds.
std::vector<std::int32_t> listedPages(const Layout& layout, Side side);

}  // namespace listoran::cli
