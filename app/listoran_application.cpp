// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/listoran_application.h"

#include <exception>

#include "app/startup_speedups.h"
#include "desktop/application_title.h"
#include "ui/error_report.h"

ListoranApplication::ListoranApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("listoran"));
    // The main window carries the title in its own; the error report takes it from here.
    errorreport::setApplicationTitle(listoran::applicationTitle());
    setApplicationVersion(QStringLiteral(LISTORAN_VERSION));
    startup::setIconAfterFirstPicture(this);
    setQuitOnLastWindowClosed(true);
}

bool ListoranApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        errorreport::show(errorreport::errorText(e));
        return false;
    }
}
