// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/internal/page_actions.h"

#include <set>
#include <string>

namespace listoran::sheets {

namespace {

std::string nameOf(QPDFObjectHandle object) { return object.isName() ? object.getName() : ""; }

}  // namespace

void dropActionsAndAttachments(QPDFObjectHandle page) {
    page.removeKey("/AA");
    QPDFObjectHandle annotations = page.getKey("/Annots");
    if (!annotations.isArray()) return;
    std::set<QPDFObjGen> attachments;
    for (QPDFObjectHandle annotation : annotations.aitems()) {
        if (annotation.isDictionary() &&
            nameOf(annotation.getKey("/Subtype")) == "/FileAttachment") {
            attachments.insert(annotation.getObjGen());
        }
    }
    QPDFObjectHandle kept = QPDFObjectHandle::newArray();
    for (QPDFObjectHandle annotation : annotations.aitems()) {
        if (!annotation.isDictionary()) continue;
        const std::string subtype = nameOf(annotation.getKey("/Subtype"));
        if (subtype == "/FileAttachment") continue;
        // A popup of an attachment would still reach the attached file.
        if (subtype == "/Popup" && annotation.getKey("/Parent").isIndirect() &&
            attachments.contains(annotation.getKey("/Parent").getObjGen())) {
            continue;
        }
        annotation.removeKey("/A");
        annotation.removeKey("/AA");
        // A form field's actions may stand in the fields it belongs to.
        std::set<QPDFObjGen> seen;
        for (QPDFObjectHandle field = annotation.getKey("/Parent");
             field.isDictionary() && (!field.isIndirect() || seen.insert(field.getObjGen()).second);
             field = field.getKey("/Parent")) {
            if (subtype == "/Popup") break;  // a popup's parent is its annotation, seen itself
            field.removeKey("/A");
            field.removeKey("/AA");
            if (!field.isIndirect()) break;
        }
        kept.appendItem(annotation);
    }
    page.replaceKey("/Annots", kept);
}

}  // namespace listoran::sheets
