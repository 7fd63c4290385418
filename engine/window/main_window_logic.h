// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's logic without the window: the logical state of every control that the
// handlers read or write, and the handlers themselves in their step order. The Qt window
// forwards each event here and then shows this state.
//
// Nested runs happen as they do in the window: a rule that changes SpinEdit2's text runs
// SpinEdit2Change inside the write; RadioButton2Click runs RadioButton3Click; the mirror
// handlers run the other list's click handler.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/job.h"
#include "engine/core/layout.h"
#include "engine/window/clipboard.h"
#include "engine/window/document_pages.h"
#include "engine/window/job_rules.h"
#include "engine/window/radio_group.h"
#include "engine/window/selection.h"
#include "engine/window/spin_field.h"

namespace listoran {

class MainWindowLogic {
public:
    explicit MainWindowLogic(Clipboard& clipboard);
    MainWindowLogic(const MainWindowLogic&) = delete;
    MainWindowLogic& operator=(const MainWindowLogic&) = delete;

    // Ris: reload the scheme picture. Runs where the window would load it.
    void setOnSchemeChange(std::function<void()> handler) { m_onSchemeChange = std::move(handler); }

    // Start-up after the window was fitted: results reset, field limits, mode, picture.
    void FormCreate();

    void SpinEdit1Change();
    void SpinEdit2Change();
    void RadioButton2Click();  // printing mode, for RadioButton1 and RadioButton2
    void RadioButton3Click();  // pages per sheet, for RadioButton3, 4 and 5
    void Button2Click();       // build
    void ListBox1Click() { ApplySelectionRule(results, Side::Front); }
    void ListBox2Click() { ApplySelectionRule(results, Side::Back); }
    void Button3Click() { SelectAllLines(results, Side::Front); }
    void Button4Click() { SelectAllLines(results, Side::Back); }
    void Button5Click() { CopySelectedLines(results, Side::Front, m_clipboard); }
    void Button6Click() { CopySelectedLines(results, Side::Back, m_clipboard); }
    void Panel4Click() { MirrorSelection(results, Side::Front); }
    void Panel5Click() { MirrorSelection(results, Side::Back); }

    // Switch a result panel on or off; off also empties its list.
    void PanelLeft(bool enabled);
    void PanelRight(bool enabled);

    // The document the window works on, when one is open. Opening one of `pages` pages writes
    // the first page := 1, then the last page := pages through the fields, so the page rules
    // run as for any other change. Raises DocumentError, before anything changes, for a
    // document the window does not take (see checkDocumentPages).
    void openDocument(std::int32_t pages);
    void closeDocument() { m_documentPages.reset(); }
    const std::optional<std::int32_t>& documentPages() const { return m_documentPages; }
    // The layout that the lists show; nothing before a build and after any reset of the lists.
    const Layout* shownLayout() const { return m_layoutShown ? &m_layout : nullptr; }
    // The Документ menu's commands that can run now ("Открыть PDF…" always can).
    struct DocumentCommands {
        bool save = false;         // the sheets of the shown layout to PDF files
        bool printFronts = false;
        bool printBacks = false;
        bool close = false;
        bool operator==(const DocumentCommands&) const = default;
    };
    DocumentCommands documentCommands() const;
    // The name of the scheme picture for the checked buttons: "1_2" ... "2_8".
    std::string schemeName() const;

    // The controls, as the window shows them.
    SpinField SpinEdit1{{.minValue = 1, .maxValue = 999, .value = 1, .increment = 1, .maxLength = 3}};
    SpinField SpinEdit2{
        {.minValue = 2, .maxValue = kMaxDocumentPages, .value = 2, .increment = 1, .maxLength = 4}};
    RadioGroup modeGroup;
    RadioButton RadioButton1{modeGroup, 0, true};   // one-sided
    RadioButton RadioButton2{modeGroup, 0, false};  // two-sided
    RadioGroup perSheetGroup;
    RadioButton RadioButton3{perSheetGroup, kPagesPerSheetChoices[0], true};
    RadioButton RadioButton4{perSheetGroup, kPagesPerSheetChoices[1], false};
    RadioButton RadioButton5{perSheetGroup, kPagesPerSheetChoices[2], false};
    std::string Label4 = "2";   // page count
    std::string Label12 = "1";  // sheet count
    bool Label10Visible = false;  // the two-sided note
    bool Button2Enabled = true;
    Results results;  // front: ListBox1 in Panel1; back: ListBox2 in Panel2
    bool Print2 = false;

private:
    void resultReset();
    JobControls controls();
    std::optional<std::int32_t> m_documentPages;
    Layout m_layout;  // kept between builds for its storage
    bool m_layoutShown = false;

    Clipboard& m_clipboard;
    std::function<void()> m_onSchemeChange;
};

}  // namespace listoran
