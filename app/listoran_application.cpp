// SPDX-License-Identifier: GPL-3.0-or-later
#include "listoran_application.h"

#include <QIcon>
#include <QTimer>
#include <QWindow>
#include <exception>

#include "error_report.h"

namespace {

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/listoran-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

// The icon's seven sizes are decoded, and sent to the window system with every window, only
// once the first window is on the screen: they do not hold up its first picture. Should no
// window be shown within a second (started minimised), the icon comes then.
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

ListoranApplication::ListoranApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("listoran"));
    // The main window carries the title in its own; the error report takes it from here.
    errorreport::setApplicationTitle(QStringLiteral("Листоран"));
    setApplicationVersion(QStringLiteral(LISTORAN_VERSION));
    new IconAfterFirstPicture(this);
    setQuitOnLastWindowClosed(true);
}

bool ListoranApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        errorreport::show(QString::fromUtf8(e.what()));
        return false;
    }
}
