// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/tested_printers.h"

#include <QSettings>
#include <QString>

#include "desktop/program_settings.h"

namespace listoran::document {

namespace {

using desktop::programSettings;

// Each printer is a group under "testedPrinters", named by its uuid or its queue name. Neither
// holds a '/' (an IPP name cannot), but the group name is encoded anyway so that no name can
// reach into another printer's keys.
QString groupOf(const std::string& key) {
    return QStringLiteral("testedPrinters/") +
           QString::fromLatin1(QByteArray::fromStdString(key).toPercentEncoding());
}

QString uuidGroup(const sheets::Printer& printer) {
    return printer.uuid.empty() ? QString() : groupOf("uuid:" + printer.uuid);
}

QString nameGroup(const sheets::Printer& printer) { return groupOf("queue:" + printer.name); }

std::optional<sheets::ManualDuplex> readGroup(QSettings& settings, const QString& group) {
    if (group.isEmpty()) return std::nullopt;
    settings.beginGroup(group);
    std::optional<sheets::ManualDuplex> found;
    const QString order = settings.value(QStringLiteral("backsOrder")).toString();
    if (order == QLatin1String("same") || order == QLatin1String("reverse")) {
        found = sheets::ManualDuplex{
            settings.value(QStringLiteral("printedSideUp"), true).toBool(),
            order == QLatin1String("same") ? sheets::BacksOrder::Same : sheets::BacksOrder::Reverse,
            settings.value(QStringLiteral("turnBacks"), false).toBool()};
    }
    settings.endGroup();
    return found;
}

}  // namespace

std::optional<sheets::ManualDuplex> testedPrinter(const sheets::Printer& printer) {
    QSettings settings = programSettings();
    // A printer tested while its server gave no uuid is still known by its queue's name.
    if (auto found = readGroup(settings, uuidGroup(printer))) return found;
    return readGroup(settings, nameGroup(printer));
}

void keepTestedPrinter(const sheets::Printer& printer, const sheets::ManualDuplex& found) {
    QSettings settings = programSettings();
    settings.remove(nameGroup(printer));
    settings.beginGroup(printer.uuid.empty() ? nameGroup(printer) : uuidGroup(printer));
    settings.setValue(QStringLiteral("queue"), QString::fromStdString(printer.name));
    settings.setValue(QStringLiteral("printedSideUp"), found.printedSideUp);
    settings.setValue(QStringLiteral("backsOrder"), found.order == sheets::BacksOrder::Same
                                                        ? QStringLiteral("same")
                                                        : QStringLiteral("reverse"));
    settings.setValue(QStringLiteral("turnBacks"), found.turnBacks);
    settings.endGroup();
}

void forgetTestedPrinter(const sheets::Printer& printer) {
    QSettings settings = programSettings();
    if (!printer.uuid.empty()) settings.remove(uuidGroup(printer));
    settings.remove(nameGroup(printer));
}

}  // namespace listoran::document
