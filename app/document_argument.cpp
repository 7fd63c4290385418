// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/document_argument.h"

#include "ui/main_window.h"

void openDocumentArgument(TForm1* window, const QStringList& arguments) {
    if (arguments.size() < 2) return;
    const QString path = arguments.at(1);
    // Queued: the event loop shows the window first, and a failure is reported over it.
    QMetaObject::invokeMethod(
        window, [window, path] { window->openDocument(path); }, Qt::QueuedConnection);
}
