// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/error_report.h"

#include <QApplication>
#include <QMessageBox>
#include <new>

#include "sheets/memory_shortage.h"

namespace errorreport {

namespace {
// Keeps the caption in a function-local static, empty until setApplicationTitle() assigns it,
// which show() reads each time it builds a box.
QString& applicationTitle() {
    static QString title;
    return title;
}
}  // namespace

void setApplicationTitle(const QString& title) { applicationTitle() = title; }

QString reportText(const QString& message) {
    // back() needs a character, so the empty test comes first. "!" (33) sorts below "." (46) and
    // gets no period.
    if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
    return message;
}

void show(const QString& message) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(),
                    reportText(message), QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("errorReport"));
    box.exec();
}

QString errorText(const std::exception& error) {
    // Tests the dynamic type, so classes derived from std::bad_alloc get the out-of-memory text
    // too.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return QString::fromUtf8(listoran::sheets::outOfMemory().what());
    }
    return QString::fromUtf8(error.what());
}

}  // namespace errorreport
