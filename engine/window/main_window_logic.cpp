// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/window/main_window_logic.h"

#include "engine/core/layout.h"
#include "engine/core/page_coverage.h"
#include "engine/window/document_pages.h"
#include "engine/window/layout_list.h"

namespace listoran {

// Connects the controls to their handlers and keeps the panels, lists and shown layout consistent
// with the job fields. A change of a field or button first discards the results, then runs the
// page rules, which may write the last page and so re-enter its handler. A build goes the other
// way: it computes and checks a layout, then fills the lists and switches the panels on. The
// callbacks hold this object's address.
MainWindowLogic::MainWindowLogic(Clipboard& clipboard) : m_clipboard(clipboard) {
    SpinEdit1.setOnChange([this] { SpinEdit1Change(); });
    SpinEdit2.setOnChange([this] { SpinEdit2Change(); });
    RadioButton1.setOnClick([this] { RadioButton2Click(); });
    RadioButton2.setOnClick([this] { RadioButton2Click(); });
    RadioButton3.setOnClick([this] { RadioButton3Click(); });
    RadioButton4.setOnClick([this] { RadioButton3Click(); });
    RadioButton5.setOnClick([this] { RadioButton3Click(); });
}

// The struct holds references, so a rule that writes through it changes this window's own state.
JobControls MainWindowLogic::controls() {
    return {SpinEdit1,    SpinEdit2, RadioButton2, RadioButton3, RadioButton4,
            RadioButton5, Label4,    Label12,      Print2,       m_documentPages};
}

void MainWindowLogic::PanelLeft(bool enabled) {
    ResultPanel& p = results.front;
    // Emptying comes before the selected count is read below, so copy and mirror go off with the
    // panel. After a build they are off as well, since new lines start unselected.
    if (!enabled) p.list.clear();
    p.panel = enabled;
    p.heading = enabled;
    p.selectAll = enabled;
    p.copy = p.list.selCount() > 0;
    p.mirror = p.list.selCount() > 0;
    p.mirrorLabel = p.mirror;
}

void MainWindowLogic::PanelRight(bool enabled) {
    ResultPanel& p = results.back;
    if (!enabled) p.list.clear();
    p.panel = enabled;
    p.heading = enabled;
    p.note = enabled;
    p.selectAll = enabled;
    p.copy = p.list.selCount() > 0;
    p.mirror = p.list.selCount() > 0;
    p.mirrorLabel = p.mirror;
}

void MainWindowLogic::resultReset() {
    m_layoutShown = false;
    PanelLeft(false);
    PanelRight(false);
    Button2Enabled = true;
}

void MainWindowLogic::FormCreate() {
    PanelLeft(false);
    PanelRight(false);
    JobControls c = controls();
    startupSetup(c);
    // Called directly, because check() on a button that is already checked reports nothing.
    RadioButton2Click();
    if (m_onSchemeChange) m_onSchemeChange();
}

void MainWindowLogic::SpinEdit1Change() {
    resultReset();
    JobControls c = controls();
    firstPageRule(c);
}

void MainWindowLogic::SpinEdit2Change() {
    resultReset();
    JobControls c = controls();
    lastPageRule(c);
}

void MainWindowLogic::RadioButton2Click() {
    Label10Visible = RadioButton2.Checked();
    JobControls c = controls();
    // The flag must be set before RadioButton3Click, whose rule takes the last page's step from
    // it: with 4 per sheet the step is 4 in two-sided mode and 1 otherwise.
    modeFlag(c);
    resultReset();
    RadioButton3Click();
}

void MainWindowLogic::RadioButton3Click() {
    resultReset();
    JobControls c = controls();
    pagesPerSheetRule(c);
    if (m_onSchemeChange) m_onSchemeChange();
}

void MainWindowLogic::Button2Click() {
    const Job job{.firstPage = SpinEdit1.Value(),
                  .lastPage = SpinEdit2.Value(),
                  .pagesPerSheet = pickPagesPerSheet(controls()),
                  .twoSided = Print2};
    Layout layout = layoutOf(job);
    // Refused before anything changes, so the window stays ready for a corrected job.
    checkNoPagesLost(layout);
    // The button stays off until a reset of the results turns it on again.
    Button2Enabled = false;
    fillLists(layout, results.front.list, results.back.list);
    // Moved after the lists are filled, as fillLists still reads the local layout.
    m_layout = std::move(layout);
    m_layoutShown = true;
    PanelLeft(true);
    if (Print2) PanelRight(true);
}

void MainWindowLogic::openDocument(std::int32_t pages) {
    checkDocumentPages(pages);
    // Stored before the fields are written, since the rules they trigger read it to decide between
    // rounding down and up.
    m_documentPages = pages;
    // The first page goes first: left at 50 in a one-sided job, it would hold the last page's
    // lower limit at 50 and keep out a 10-page document.
    SpinEdit1.setValue(1);
    SpinEdit2.setValue(pages);
    JobControls c = controls();
    // The last-page rule does not round. With 10 pages, two-sided, 4 per sheet, rounding down
    // gives 8, which is before page 10, so the last page becomes 12.
    documentRule(c);
}

MainWindowLogic::DocumentCommands MainWindowLogic::documentCommands() const {
    DocumentCommands commands;
    commands.close = m_documentPages.has_value();
    // Closing the document leaves the lists as they are, yet turns saving and printing off.
    const bool sheets = commands.close && m_layoutShown;
    commands.save = sheets;
    commands.printFronts = sheets && m_layout.lineCount(Side::Front) > 0;
    commands.printBacks = sheets && m_layout.lineCount(Side::Back) > 0;
    return commands;
}

std::string MainWindowLogic::schemeName() const {
    int n = RadioButton3.Tag();
    if (RadioButton4.Checked()) n = RadioButton4.Tag();
    if (RadioButton5.Checked()) n = RadioButton5.Tag();
    return (RadioButton2.Checked() ? "2_" : "1_") + std::to_string(n);
}

}  // namespace listoran
