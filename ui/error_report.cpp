// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/error_report.h"

#include <QApplication>
#include <QMessageBox>

namespace errorreport {

namespace {
QString& applicationTitle() {
    static QString title;
    return title;
}
}  // namespace

void setApplicationTitle(const QString& title) { applicationTitle() = title; }

QString reportText(const QString& message) {
    if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
    return message;
}

void show(const QString& message) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(),
                    reportText(message), QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("errorReport"));
    box.exec();
}

}  // namespace errorreport
