// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup_speedups.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWindow>
#include <system_error>

namespace startup {

FontConfigWarmUp::FontConfigWarmUp() {
    try {
        // FcInit keeps what it reads for the whole process: Qt's later call finds it done.
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // Qt reads the configuration itself then.
    }
}

void FontConfigWarmUp::wait() {
    if (m_thread.joinable()) m_thread.join();
}

namespace {

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/listoran-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

class IconAfterFirstPicture : public QObject {
public:
    explicit IconAfterFirstPicture(QApplication* app) : QObject(app), m_app(app) {
        app->installEventFilter(this);
        QTimer::singleShot(1000, this, &IconAfterFirstPicture::setIcon);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window paints while it handles the event; the icon follows after that.
        if (event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isExposed()) {
            m_app->removeEventFilter(this);
            QTimer::singleShot(0, this, &IconAfterFirstPicture::setIcon);
        }
        return false;
    }

private:
    void setIcon() {
        m_app->removeEventFilter(this);
        if (m_app->windowIcon().isNull()) m_app->setWindowIcon(programIcon());
        deleteLater();
    }

    QApplication* m_app;
};

}  // namespace

void setIconAfterFirstPicture(QApplication* app) { new IconAfterFirstPicture(app); }

}  // namespace startup
