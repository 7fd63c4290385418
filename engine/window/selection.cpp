// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/window/selection.h"

#include <string_view>
#include <vector>

#include "engine/core/layout_text.h"

namespace listoran {

// Keeps a result side's control flags in step with its list's selection, which select-all and
// mirroring change in bulk. Both finish with the selection rule for the list they wrote, mirroring
// only when that list has selected lines. Copying reads the selection and changes no flag.
void ApplySelectionRule(Results& r, Side side) {
    ResultPanel& p = r[side];
    const bool anySelected = p.list.selCount() > 0;
    p.copy = anySelected;
    if (side == Side::Back || r.front.list.count() == r.back.list.count()) p.mirror = anySelected;
    p.mirrorLabel = p.mirror;
}

void SelectAllLines(Results& r, Side side) {
    LayoutList& list = r[side].list;
    for (int i = 0; i < list.count(); ++i) list.setSelected(i, true);
    ApplySelectionRule(r, side);
}

void MirrorSelection(Results& r, Side source) {
    const LayoutList& from = r[source].list;
    LayoutList& to = r[otherSide(source)].list;
    const int n = from.count();
    for (int i = 0; i < n; ++i) to.setSelected(n - 1 - i, from.selected(i));
    if (to.selCount() > 0) ApplySelectionRule(r, otherSide(source));
}

std::string ComposeCopyText(const Results& r, Side side) {
    const LayoutList& list = r[side].list;
    std::vector<std::string_view> selected;
    for (int i = 0; i < list.count(); ++i) {
        if (list.selected(i)) selected.push_back(list.text(i));
    }
    return copyText(selected);
}

void CopySelectedLines(const Results& r, Side side, Clipboard& clipboard) {
    const std::string text = ComposeCopyText(r, side);
    if (text.empty()) return;
    clipboard.setText(text);
}

}  // namespace listoran
