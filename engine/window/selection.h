// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Selecting layout lines, carrying a selection to the matching sheets of the other list, and
// the copy text.
//
// Front line i and back line B - 1 - i belong to the same sheet (B: the back list's line
// count), because the back list holds the sheet backs last sheet first.

#include <string>

#include "engine/window/clipboard.h"
#include "engine/window/layout_list.h"

namespace listoran {

// One result panel: its list and the enabled flags of its controls.
struct ResultPanel {
    LayoutList list;           // ListBox1 / ListBox2
    bool panel = false;        // Panel1 / Panel2
    bool heading = false;      // Label7 / Label8
    bool note = false;         // Label9 (the back panel only)
    bool selectAll = false;    // Button3 / Button4
    bool copy = false;         // Button5 / Button6
    bool mirror = false;       // Panel4 / Panel5
    bool mirrorLabel = false;  // Label14 / Label15
};

struct Results {
    ResultPanel front;
    ResultPanel back;
    ResultPanel& operator[](Side s) { return s == Side::Front ? front : back; }
    const ResultPanel& operator[](Side s) const { return s == Side::Front ? front : back; }
};

// The side's copy button and mirror panel follow its selection. The front mirror panel is
// only recomputed while both lists have the same line count, since mirroring front to back
// indexes the back list by the front list's count.
void ApplySelectionRule(Results& r, Side side);

// Selects every line of the side, then applies its selection rule.
void SelectAllLines(Results& r, Side side);

// Writes the source's selection onto the matching lines of the other list (set and clear),
// then applies the other side's rule if it now has a selection.
void MirrorSelection(Results& r, Side source);

// The selected lines joined in list order, one trailing comma removed:
// "8,1," + "6,3," gives "8,1,6,3".
std::string ComposeCopyText(const Results& r, Side side);

// Puts the copy text on the clipboard; an empty text leaves the clipboard alone.
void CopySelectedLines(const Results& r, Side side, Clipboard& clipboard);

}  // namespace listoran
