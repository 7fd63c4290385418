// SPDX-License-Identifier: GPL-3.0-or-later
// What the printer test found, kept in the program's settings: found again by the printer's
// uuid when its queue is renamed, by its queue's name when the server gives no uuid, each
// printer on its own, and gone once forgotten.

#include "document/tested_printers.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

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
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder.path().c_str()));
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

    // The printer, not its queue's name: a renamed queue keeps what its test found, and another
    // queue of the old name is another printer.
    void aPrinterIsKnownByItsUuid() {
        const ManualDuplex kept{false, BacksOrder::Same, true};
        keepTestedPrinter({"laser", false, "urn:uuid:1"}, kept);
        QVERIFY(testedPrinter({"office-laser", false, "urn:uuid:1"}) == kept);
        QVERIFY(!testedPrinter({"laser", false, "urn:uuid:2"}));
        forgetTestedPrinter({"office-laser", false, "urn:uuid:1"});
        QVERIFY(!testedPrinter({"laser", false, "urn:uuid:1"}));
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
