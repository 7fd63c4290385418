// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pages copied for printing keep what they show and lose what runs or is carried along: a
// viewer opening the copy must not be asked to run a script, launch a program, open an address
// or save an attached file that the printed page never shows.

#include <qpdf/QPDFObjectHandle.hh>

namespace listoran::sheets {

// Removes the page's own actions, every action of its annotations and of the form fields they
// belong to, and its file attachment annotations (with their popups). The page must be one of
// the copy's own: what it reaches is changed in place.
void dropActionsAndAttachments(QPDFObjectHandle page);

}  // namespace listoran::sheets
