// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/internal/optional_content.h"

#include <map>
#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <utility>
#include <vector>

namespace listoran::sheets {

namespace {

bool isName(QPDFObjectHandle object, const char* name) {
    return object.isName() && object.getName() == name;
}

// The groups of an array of groups, each an indirect dictionary.
std::vector<QPDFObjectHandle> groupsIn(QPDFObjectHandle array) {
    std::vector<QPDFObjectHandle> groups;
    if (!array.isArray()) return groups;
    for (QPDFObjectHandle& item : array.getArrayAsVector()) {
        if (item.isIndirect() && item.isDictionary()) groups.push_back(item);
    }
    return groups;
}

// The group's print state from its usage: true for /ON, false for /OFF, nothing unsaid.
std::optional<bool> printState(QPDFObjectHandle group) {
    QPDFObjectHandle usage = group.getKey("/Usage");
    if (!usage.isDictionary()) return std::nullopt;
    QPDFObjectHandle print = usage.getKey("/Print");
    if (!print.isDictionary()) return std::nullopt;
    QPDFObjectHandle state = print.getKey("/PrintState");
    if (isName(state, "/ON")) return true;
    if (isName(state, "/OFF")) return false;
    return std::nullopt;
}

}  // namespace

QPDFObjectHandle printedOptionalContent(
    QPDF& source, const std::function<QPDFObjectHandle(QPDFObjectHandle)>& ownGroup) {
    QPDFObjectHandle properties = source.getRoot().getKey("/OCProperties");
    if (!properties.isDictionary()) return QPDFObjectHandle::newNull();
    const std::vector<QPDFObjectHandle> groups = groupsIn(properties.getKey("/OCGs"));
    if (groups.empty()) return QPDFObjectHandle::newNull();
    QPDFObjectHandle config = properties.getKey("/D");
    if (!config.isDictionary()) config = QPDFObjectHandle::newDictionary();

    // Shown or not, in the order that the default configuration gives: its base state, then
    // its lists of groups turned on and off.
    const bool base = !isName(config.getKey("/BaseState"), "/OFF");
    std::map<QPDFObjGen, bool> shown;
    for (const QPDFObjectHandle& group : groups) shown[group.getObjGen()] = base;
    for (const auto& [list, state] : {std::pair{"/ON", true}, {"/OFF", false}}) {
        for (const QPDFObjectHandle& group : groupsIn(config.getKey(list))) {
            shown[group.getObjGen()] = state;
        }
    }
    // Printing: the automatic states for the print event set the groups they name to their
    // print state; and a group whose usage says it does not print stays off on paper whether
    // the document names it there or not.
    QPDFObjectHandle automatic = config.getKey("/AS");
    if (automatic.isArray()) {
        for (QPDFObjectHandle& event : automatic.getArrayAsVector()) {
            if (!event.isDictionary() || !isName(event.getKey("/Event"), "/Print")) continue;
            for (const QPDFObjectHandle& group : groupsIn(event.getKey("/OCGs"))) {
                if (const auto state = printState(group)) shown[group.getObjGen()] = *state;
            }
        }
    }
    for (const QPDFObjectHandle& group : groups) {
        if (printState(group) == false) shown[group.getObjGen()] = false;
    }

    QPDFObjectHandle all = QPDFObjectHandle::newArray();
    QPDFObjectHandle off = QPDFObjectHandle::newArray();
    for (const auto& [objGen, state] : shown) {
        QPDFObjectHandle own = ownGroup(source.getObjectByObjGen(objGen));
        all.appendItem(own);
        if (!state) off.appendItem(own);
    }
    QPDFObjectHandle printed = QPDFObjectHandle::newDictionary();
    printed.replaceKey("/BaseState", QPDFObjectHandle::newName("/ON"));
    printed.replaceKey("/OFF", off);
    QPDFObjectHandle result = QPDFObjectHandle::newDictionary();
    result.replaceKey("/OCGs", all);
    result.replaceKey("/D", printed);
    return result;
}

void keepAnnotationsInTheirGroups(QPDF& source) {
    // Without optional content no group is ever off.
    if (!source.getRoot().getKey("/OCProperties").isDictionary()) return;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(source).getAllPages()) {
        for (QPDFAnnotationObjectHelper& annotation : page.getAnnotations()) {
            QPDFObjectHandle group = annotation.getObjectHandle().getKey("/OC");
            QPDFObjectHandle appearances = annotation.getAppearanceDictionary();
            if (!group.isDictionary() || !appearances.isDictionary()) continue;
            // The normal appearance, one stream or one per state.
            QPDFObjectHandle normal = appearances.getKey("/N");
            std::vector<QPDFObjectHandle> streams;
            if (normal.isStream()) streams.push_back(normal);
            if (normal.isDictionary()) {
                for (auto& [state, stream] : normal.ditems()) {
                    if (stream.isStream()) streams.push_back(stream);
                }
            }
            for (QPDFObjectHandle& stream : streams) {
                if (!stream.getDict().hasKey("/OC")) stream.getDict().replaceKey("/OC", group);
            }
        }
    }
}

}  // namespace listoran::sheets
