// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `listoran book.pdf`, as the desktop's "Open with" starts the program: the document named by
// the first argument opens once the window is on the screen.

#include <QStringList>

class TForm1;

// Queues the opening of the document that the program's arguments (the program first, as
// QCoreApplication::arguments gives them) name; nothing when there is no argument.
void openDocumentArgument(TForm1* window, const QStringList& arguments);
