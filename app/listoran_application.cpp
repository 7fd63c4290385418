#include "listoran_application.h"

#include <QIcon>
#include <exception>

#include "error_report.h"

ListoranApplication::ListoranApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("listoran"));
    setApplicationDisplayName(QStringLiteral("Листоран"));
    setApplicationVersion(QStringLiteral(LISTORAN_VERSION));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/listoran-%1.png").arg(size), QSize(size, size));
    }
    setWindowIcon(icon);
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
