// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Optional content (layers) on the sheets. The pages' contents name the groups they belong to,
// and a viewer shows or hides each group as the document's configuration says; without one, it
// shows them all. The sheets are for printing, so their configuration hides what the document
// hides in print: the groups its default configuration turns off, and those meant for the
// screen only (whose usage says they do not print, or that its automatic states turn off when
// printing).

#include <functional>
#include <qpdf/QPDFObjectHandle.hh>

class QPDF;

namespace listoran::sheets {

// The optional content configuration (/OCProperties) for pages of source that are printed:
// every group of the document, with those it hides in print turned off. Its groups are the
// source's own, each passed through ownGroup first (for a document of another QPDF, the copy
// of the group there). A null object for a document without optional content.
QPDFObjectHandle printedOptionalContent(
    QPDF& source, const std::function<QPDFObjectHandle(QPDFObjectHandle)>& ownGroup =
                      [](QPDFObjectHandle group) { return group; });

// An annotation in an optional content group prints only while the group is on: its
// appearances are made members of the group too, so that they keep to it once they are part
// of their page's contents.
void keepAnnotationsInTheirGroups(QPDF& source);

}  // namespace listoran::sheets
