// SPDX-License-Identifier: GPL-3.0-or-later
// What the printer test found, kept in the program's settings: found again by the printer's
// uuid and its queue's name together, by its queue's name when the server gives no uuid, each
// printer on its own, gone once forgotten; an answer the settings file does not take says
// where and why, and holds until the program ends.

#include "document/tested_printers.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

using listoran::document::forgetTestedPrinter;
using listoran::document::keepTestedPrinter;
using listoran::document::testedPrinter;
using listoran::sheets::BacksOrder;
using listoran::sheets::ManualDuplex;
using listoran::sheets::Printer;

class TestedPrintersTest : public QObject {
    Q_OBJECT

private:
    listoran::test::TempDir settingsFolder;

    static void forgetAll() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("listoran"),
                  QStringLiteral("listoran"))
            .clear();
    }

private slots:
    void initTestCase() {
        // A child of aSettingsFileOfTheSuperusersSaysSo uses its parent's settings.
        const QByteArray parents = qgetenv("LISTORAN_TEST_AS_ANOTHER_USER");
        qputenv("XDG_CONFIG_HOME",
                parents.isEmpty() ? QFile::encodeName(settingsFolder.path().c_str()) : parents);
    }

    void init() { forgetAll(); }

    // Every value of each of the three facts comes back as kept.
    void whatWasFoundComesBack() {
        const ManualDuplex found[] = {{true, BacksOrder::Same, true},
                                      {false, BacksOrder::Reverse, false},
                                      {false, BacksOrder::Same, false},
                                      {true, BacksOrder::Reverse, true}};
        for (const ManualDuplex& kept : found) {
            keepTestedPrinter({"laser", false, "urn:uuid:1"}, kept);
            QVERIFY(testedPrinter({"laser", false, "urn:uuid:1"}) == kept);
        }
        QVERIFY(!testedPrinter({"inkjet", false, "urn:uuid:2"}));
    }

    // The printer and its queue together: a renamed queue, another queue of the same printer
    // and a queue of the old name on another printer are all untested; two queues of one
    // printer keep their answers apart.
    void aPrinterIsKnownByItsUuidAndQueue() {
        const ManualDuplex kept{false, BacksOrder::Same, true};
        const ManualDuplex other{true, BacksOrder::Reverse, false};
        QVERIFY(!keepTestedPrinter({"laser", false, "urn:uuid:1"}, kept));
        QVERIFY(!testedPrinter({"office-laser", false, "urn:uuid:1"}));
        QVERIFY(!testedPrinter({"laser", false, "urn:uuid:2"}));
        QVERIFY(!keepTestedPrinter({"laser-duplex", false, "urn:uuid:1"}, other));
        QVERIFY(testedPrinter({"laser", false, "urn:uuid:1"}) == kept);
        QVERIFY(testedPrinter({"laser-duplex", false, "urn:uuid:1"}) == other);
        forgetTestedPrinter({"laser", false, "urn:uuid:1"});
        QVERIFY(!testedPrinter({"laser", false, "urn:uuid:1"}));
        QVERIFY(testedPrinter({"laser-duplex", false, "urn:uuid:1"}) == other);
    }

    // What an earlier version kept by the uuid alone is still found for the queue it names,
    // and for no other; kept again, it moves to the printer and queue.
    void anAnswerKeptByTheUuidAloneHoldsForItsQueue() {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("listoran"), QStringLiteral("listoran"));
        settings.beginGroup(QStringLiteral("testedPrinters/uuid%3Aurn%3Auuid%3A1"));
        settings.setValue(QStringLiteral("queue"), QStringLiteral("laser"));
        settings.setValue(QStringLiteral("printedSideUp"), false);
        settings.setValue(QStringLiteral("backsOrder"), QStringLiteral("same"));
        settings.setValue(QStringLiteral("turnBacks"), true);
        settings.endGroup();
        settings.sync();
        const ManualDuplex before{false, BacksOrder::Same, true};
        QVERIFY(testedPrinter({"laser", false, "urn:uuid:1"}) == before);
        QVERIFY(!testedPrinter({"office-laser", false, "urn:uuid:1"}));

        const ManualDuplex again{true, BacksOrder::Reverse, false};
        QVERIFY(!keepTestedPrinter({"laser", false, "urn:uuid:1"}, again));
        QVERIFY(testedPrinter({"laser", false, "urn:uuid:1"}) == again);
        forgetTestedPrinter({"laser", false, "urn:uuid:1"});
        QVERIFY(!testedPrinter({"laser", false, "urn:uuid:1"}));
    }

    // A folder where the settings file should be: the answer is not written, the caller is
    // told the file and why, and the answer holds until the program ends (or is forgotten).
    void anAnswerThatCannotBeWrittenSaysSo() {
        const std::filesystem::path file = settingsFolder.path() / "listoran" / "listoran.conf";
        std::filesystem::remove(file);
        std::filesystem::create_directories(file);
        const ManualDuplex kept{false, BacksOrder::Same, false};
        const std::optional<std::string> notKept =
            keepTestedPrinter({"laser", false, "urn:uuid:1"}, kept);
        std::filesystem::remove(file);
        QVERIFY(notKept.has_value());
        const QString said = QString::fromStdString(*notKept);
        QVERIFY2(said.contains(QString::fromStdString(file.string())), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("папка")), qPrintable(said));
        QVERIFY(testedPrinter({"laser", false, "urn:uuid:1"}) == kept);
        QVERIFY(!QFile::exists(QString::fromStdString(file.string())));
        forgetTestedPrinter({"laser", false, "urn:uuid:1"});
        QVERIFY(!testedPrinter({"laser", false, "urn:uuid:1"}));
    }

    // A settings file left by the superuser (`sudo listoran` once): the user's program reads it
    // but may not write it. The answer is said not to be kept, with the file and why, and holds
    // until the program ends. Run as the user nobody in a child: the superuser writes anything.
    void aSettingsFileOfTheSuperusersSaysSo() {
        if (qEnvironmentVariableIsSet("LISTORAN_TEST_AS_ANOTHER_USER")) {
            const ManualDuplex kept{true, BacksOrder::Same, true};
            const std::optional<std::string> notKept =
                keepTestedPrinter({"laser", false, "urn:uuid:1"}, kept);
            QVERIFY(notKept.has_value());
            std::puts(notKept->c_str());
            QVERIFY(testedPrinter({"laser", false, "urn:uuid:1"}) == kept);
            return;
        }
        if (::geteuid() != 0) QSKIP("runs a child as the user nobody, which only root can do");
        const std::filesystem::path file = settingsFolder.path() / "listoran" / "listoran.conf";
        if (!QFile::exists(QStringLiteral("/usr/bin/setpriv"))) QSKIP("needs setpriv");
        namespace fs = std::filesystem;
        fs::create_directories(file.parent_path());
        {
            QFile settings(QString::fromStdString(file.string()));
            QVERIFY(settings.open(QIODevice::WriteOnly));
            settings.write("[other]\nkept=1\n");
        }
        for (const fs::path& p : {settingsFolder.path(), file.parent_path()}) {
            fs::permissions(p, fs::perms(0755));
        }
        fs::permissions(file, fs::perms(0644));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LISTORAN_TEST_AS_ANOTHER_USER"),
                           QString::fromStdString(settingsFolder.path().string()));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral("/usr/bin/setpriv"),
                    {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                     QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                     QStringLiteral("aSettingsFileOfTheSuperusersSaysSo")});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(out + QString::fromUtf8(child.readAllStandardError())));
        QVERIFY2(out.contains(QString::fromStdString(file.string())), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("нет прав")), qPrintable(out));
        QFile settings(QString::fromStdString(file.string()));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(), QByteArray("[other]\nkept=1\n"));
        fs::remove(file);
    }

    // Without a uuid, by the queue's name, still found once the server gives the uuid, then
    // kept under it; names that look alike, or hold a key's separator, stay apart.
    void withoutAUuidByTheQueuesName() {
        const ManualDuplex kept{true, BacksOrder::Same, false};
        keepTestedPrinter({"inkjet", false, {}}, kept);
        QVERIFY(testedPrinter({"inkjet", false, {}}) == kept);
        QVERIFY(testedPrinter({"inkjet", false, "urn:uuid:3"}) == kept);
        for (const char* other : {"Inkjet", "inkjet/", "ink", "inkjet%2F"}) {
            QVERIFY2(!testedPrinter({other, false, {}}), other);
        }
        keepTestedPrinter({"a/b", false, {}}, kept);
        QVERIFY(!testedPrinter({"a", false, {}}));
        QVERIFY(testedPrinter({"a/b", false, {}}) == kept);

        const ManualDuplex again{false, BacksOrder::Reverse, true};
        keepTestedPrinter({"inkjet", false, "urn:uuid:3"}, again);
        QVERIFY(testedPrinter({"inkjet", false, "urn:uuid:3"}) == again);
        forgetTestedPrinter({"inkjet", false, "urn:uuid:3"});
        QVERIFY(!testedPrinter({"inkjet", false, "urn:uuid:3"}));
        QVERIFY(!testedPrinter({"inkjet", false, {}}));
    }
};

QTEST_MAIN(TestedPrintersTest)
#include "tested_printers_test.moc"
