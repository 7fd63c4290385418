// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts in Russian (the buttons of message boxes, the file dialog), like every other
// text of the program. Loaded when the window first needs them, not at start-up.

namespace qttranslation {

// Installs Qt's Russian translation once; without the translation files Qt's English stays.
void useRussian();

}  // namespace qttranslation
