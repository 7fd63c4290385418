// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The job parameters and the rules that keep the two page fields in line.
//
// The parameters have no storage of their own: each rule reads them from the controls when it
// runs (first page SpinEdit1, last page SpinEdit2, pages per sheet from the checked one of
// RadioButton3..5, two-sided flag Print2). A rule that writes SpinEdit2's value runs that
// field's change handling inside the write, through the field's change callback.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/window/radio_group.h"
#include "engine/window/spin_field.h"

namespace listoran {

struct JobControls {
    SpinField& SpinEdit1;       // first page
    SpinField& SpinEdit2;       // last page
    RadioButton& RadioButton2;  // two-sided printing
    RadioButton& RadioButton3;  // 2 pages per sheet
    RadioButton& RadioButton4;  // 4
    RadioButton& RadioButton5;  // 8
    std::string& Label4;        // page count
    std::string& Label12;       // sheet count
    bool& Print2;
    // The open document's page count, when one is open.
    const std::optional<std::int32_t>& documentPages;
};

// The Tag of the checked pages-per-sheet button (2, 4 or 8).
std::int32_t pickPagesPerSheet(const JobControls& c);

// Label4 := last - first + 1; Label12 := that divided by dn, rounded up when positive.
void updateCounts(JobControls& c, std::int32_t dn);

// After the first page changed: the last page's lower limit follows, and in two-sided mode the
// page count is cut down to whole sheets. With a document open, a cut that would end the range
// before the document's last page rounds the page count up to whole sheets instead, so that no
// page of the document is dropped: n1 + ceil((n2 - n1 + 1) / h) * h - 1.
void firstPageRule(JobControls& c);

// After the last page changed: the first page's upper limit follows.
void lastPageRule(JobControls& c);

// After the pages per sheet or the printing mode changed: the last page's limits and step, and
// the page count cut to whole sheets as the first-page rule cuts it.
void pagesPerSheetRule(JobControls& c);

// A document just opened: in two-sided mode, the last page goes to the end of the whole sheet
// that holds the document's last page.
void documentRule(JobControls& c);

// Once while the window is created.
void startupSetup(JobControls& c);

// Print2 := RadioButton2.Checked.
void modeFlag(JobControls& c);

}  // namespace listoran
