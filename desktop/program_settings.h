// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own settings file (~/.config/listoran/listoran.conf), whatever the application
// object calls itself: tests make application objects of other names.

#include <QSettings>
#include <QString>

namespace listoran::desktop {

inline QSettings programSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("listoran"),
                     QStringLiteral("listoran"));
}

}  // namespace listoran::desktop
