// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: title, version and icon, and the last guard of the error report.

#include <QApplication>

class ListoranApplication : public QApplication {
public:
    ListoranApplication(int& argc, char** argv);

    // Every handler reports its own errors; an error that still reaches the event dispatch
    // (from Qt's own code or a slot that is not a handler) is reported here, and the loop
    // goes on.
    bool notify(QObject* receiver, QEvent* event) override;
};
