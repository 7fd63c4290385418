// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/window/job_rules.h"

#include "engine/core/checked.h"
#include "engine/window/document_pages.h"

namespace listoran {

namespace {

std::int32_t pageCount(const JobControls& c) {
    return checkedAdd(checkedSub(c.SpinEdit2.Value(), c.SpinEdit1.Value()), 1);
}

// ((n2 - n1 + 1) div h) * h + n1 - 1: the last page of the page count rounded toward zero to
// a multiple of h; with a document open, rounded up instead when that would end the range
// before the document's last page. Written through the setter, so clamped, and with the change
// handling nested.
void snapLastPage(JobControls& c, std::int32_t n1, std::int32_t n2, std::int32_t h) {
    const std::int32_t count = checkedAdd(checkedSub(n2, n1), 1);
    if (truncMod(count, h) == 0) return;
    std::int32_t last = checkedSub(checkedAdd(checkedMul(truncDiv(count, h), h), n1), 1);
    if (c.documentPages && count > 0 && last < *c.documentPages) last = checkedAdd(last, h);
    c.SpinEdit2.setValue(last);
}

}  // namespace

std::int32_t pickPagesPerSheet(const JobControls& c) {
    std::int32_t dn = c.RadioButton3.Tag();
    if (c.RadioButton4.Checked()) dn = c.RadioButton4.Tag();
    if (c.RadioButton5.Checked()) dn = c.RadioButton5.Tag();
    return dn;
}

void updateCounts(JobControls& c, std::int32_t dn) {
    c.Label4 = std::to_string(pageCount(c));
    const std::int32_t count = pageCount(c);  // read again, as the label was written
    std::int32_t sheets = truncDiv(count, dn);
    if (truncMod(count, dn) > 0) sheets = checkedAdd(sheets, 1);
    c.Label12 = std::to_string(sheets);
}

void firstPageRule(JobControls& c) {
    const std::int32_t n1 = c.SpinEdit1.Value();
    const std::int32_t n2 = c.SpinEdit2.Value();
    const std::int32_t dn = pickPagesPerSheet(c);
    const std::int32_t h = c.SpinEdit2.Increment();
    c.SpinEdit2.setMinValue(checkedAdd(checkedSub(n1, 1), h));
    snapLastPage(c, n1, n2, h);
    updateCounts(c, dn);
}

void lastPageRule(JobControls& c) {
    const std::int32_t dn = pickPagesPerSheet(c);
    c.SpinEdit1.setMaxValue(c.SpinEdit2.Value());
    updateCounts(c, dn);
}

void pagesPerSheetRule(JobControls& c) {
    const std::int32_t n1 = c.SpinEdit1.Value();
    const std::int32_t n2 = c.SpinEdit2.Value();
    const std::int32_t dn = pickPagesPerSheet(c);
    const std::int32_t h = c.Print2 ? dn : 1;
    c.SpinEdit2.setMinValue(checkedAdd(checkedSub(n1, 1), h));
    c.SpinEdit2.setIncrement(h);
    const std::int32_t span = checkedAdd(checkedSub(c.SpinEdit2.MaxValue(), n1), 1);
    if (truncMod(span, h) != 0) {
        c.SpinEdit2.setMaxValue(
            checkedSub(checkedAdd(checkedMul(truncDiv(kMaxDocumentPages, h), h), n1), 1));
    }
    snapLastPage(c, n1, n2, h);
    updateCounts(c, dn);
}

void documentRule(JobControls& c) {
    if (!c.Print2) return;
    const std::int32_t n1 = c.SpinEdit1.Value();
    const std::int32_t n2 = c.SpinEdit2.Value();
    snapLastPage(c, n1, n2, c.SpinEdit2.Increment());
    updateCounts(c, pickPagesPerSheet(c));
}

void startupSetup(JobControls& c) {
    c.SpinEdit1.setMaxValue(c.SpinEdit2.Value());
    c.SpinEdit2.setMinValue(c.SpinEdit1.Value());
    c.Print2 = c.RadioButton2.Checked();
}

void modeFlag(JobControls& c) { c.Print2 = c.RadioButton2.Checked(); }

}  // namespace listoran
