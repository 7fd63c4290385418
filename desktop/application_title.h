// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's name as its windows show it: the main window's title, and the title of every
// message box and progress dialog.

#include <QString>

namespace listoran {

inline QString applicationTitle() { return QStringLiteral("Листоран"); }

}  // namespace listoran
