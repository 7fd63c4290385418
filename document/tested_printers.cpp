// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/tested_printers.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <map>

#include "desktop/program_settings.h"
#include "engine/core/printable_text.h"

namespace listoran::document {

namespace {

using desktop::programSettings;

// Each printer is a group under "testedPrinters", named by its uuid and its queue name, or by
// its queue name alone when the server gives no uuid: two queues of one printer (each with its
// own options) are tested apart, and a queue that now leads elsewhere is untested. Neither name
// holds a '/' (an IPP name cannot), but the group name is encoded anyway so that no name can
// reach into another printer's keys.
QString groupOf(const std::string& key) {
    return QStringLiteral("testedPrinters/") +
           QString::fromLatin1(QByteArray::fromStdString(key).toPercentEncoding());
}

QString nameGroup(const sheets::Printer& printer) { return groupOf("queue:" + printer.name); }

QString printerGroup(const sheets::Printer& printer) {
    if (printer.uuid.empty()) return nameGroup(printer);
    return groupOf("uuid:" + printer.uuid + " queue:" + printer.name);
}

// Where an earlier version kept a printer: by its uuid alone, its queue's name beside it.
QString uuidOnlyGroup(const sheets::Printer& printer) {
    return printer.uuid.empty() ? QString() : groupOf("uuid:" + printer.uuid);
}

// Answers that could not be written: they hold until the program ends.
std::map<QString, sheets::ManualDuplex>& unkept() {
    static std::map<QString, sheets::ManualDuplex> answers;
    return answers;
}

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

// The group of an earlier version's, when it is this queue's.
QString uuidOnlyGroupOfQueue(QSettings& settings, const sheets::Printer& printer) {
    const QString group = uuidOnlyGroup(printer);
    if (group.isEmpty()) return {};
    const QString queue = settings.value(group + QStringLiteral("/queue")).toString();
    return queue == QString::fromStdString(printer.name) ? group : QString();
}

// Why the settings file could not be written, as far as the file system tells.
std::string whyNotWritten(const QString& file) {
    const QFileInfo info(file);
    if (info.isDir()) return "на месте файла стоит папка";
    if (info.exists() && !info.isWritable()) return "нет права на запись в этот файл";
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists()) return "не удалось создать папку настроек";
    if (!folder.isDir() || !folder.isWritable()) return "нет права на запись в папку настроек";
    return "файл не удалось записать";
}

}  // namespace

std::optional<sheets::ManualDuplex> testedPrinter(const sheets::Printer& printer) {
    if (const auto found = unkept().find(printerGroup(printer)); found != unkept().end()) {
        return found->second;
    }
    QSettings settings = programSettings();
    if (auto found = readGroup(settings, printerGroup(printer))) return found;
    if (auto found = readGroup(settings, uuidOnlyGroupOfQueue(settings, printer))) return found;
    // A printer tested while its server gave no uuid is still known by its queue's name.
    return readGroup(settings, nameGroup(printer));
}

std::optional<std::string> keepTestedPrinter(const sheets::Printer& printer,
                                             const sheets::ManualDuplex& found) {
    const QString group = printerGroup(printer);
    unkept().erase(group);
    QSettings settings = programSettings();
    settings.remove(nameGroup(printer));
    if (const QString old = uuidOnlyGroupOfQueue(settings, printer); !old.isEmpty()) {
        settings.remove(old);
    }
    settings.beginGroup(group);
    settings.setValue(QStringLiteral("queue"), QString::fromStdString(printer.name));
    settings.setValue(QStringLiteral("printedSideUp"), found.printedSideUp);
    settings.setValue(QStringLiteral("backsOrder"), found.order == sheets::BacksOrder::Same
                                                        ? QStringLiteral("same")
                                                        : QStringLiteral("reverse"));
    settings.setValue(QStringLiteral("turnBacks"), found.turnBacks);
    settings.endGroup();
    // Written now, not when the program ends: the answer must be in the file before anyone is
    // told it was kept. (Read back in this process, the settings would come from its own cache.)
    settings.sync();
    const QString file = settings.fileName();
    if (settings.status() == QSettings::NoError && QFileInfo(file).isFile()) return std::nullopt;
    unkept()[group] = found;
    return "файл настроек " + quotedText(QDir::toNativeSeparators(file).toStdString()) + ": " +
           whyNotWritten(file);
}

void forgetTestedPrinter(const sheets::Printer& printer) {
    unkept().erase(printerGroup(printer));
    QSettings settings = programSettings();
    if (const QString old = uuidOnlyGroupOfQueue(settings, printer); !old.isEmpty()) {
        settings.remove(old);
    }
    settings.remove(printerGroup(printer));
    settings.remove(nameGroup(printer));
}

}  // namespace listoran::document
