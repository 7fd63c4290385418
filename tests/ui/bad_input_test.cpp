// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input on the real main window: texts pasted into the page fields, and help files that are
// missing, unreadable as text or too large. Each gives its documented behaviour or a clear error
// report, and leaves the rest of the window as it was.

#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "desktop/application_title.h"
#include "tests/support/main_window_controls.h"
#include "tests/support/modal_answers.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/window_driver.h"
#include "ui/error_report.h"
#include "ui/help_text.h"
#include "ui/information_window.h"
#include "ui/main_window.h"
#include "ui/menu_text.h"
#include "ui/spin_edit.h"

using windowdriver::click;
using windowdriver::clickLine;
using windowdriver::lineCount;
using windowdriver::lineSelected;
using windowdriver::lineText;
using windowdriver::ModalAnswers;
using windowdriver::retype;

namespace {

// The bytes of a string literal, NUL bytes included.
template <std::size_t N>
QByteArray bytesOf(const char (&literal)[N]) {
    return QByteArray(literal, N - 1);
}

// The offscreen platform warns each time a modal window opens.
QtMessageHandler previousHandler = nullptr;
void dropSizeHintWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("propagateSizeHints"))) return;
    previousHandler(type, context, text);
}

}  // namespace

class BadInputTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<listoran::test::TempDir> workDir;
    QString startDir;

    std::unique_ptr<windowdriver::MainWindowControls> controls;
    const windowdriver::MainWindowControls& c() const { return *controls; }

    // The fields, buttons, counts, lists and selections as the window shows them.
    QStringList snapshot() const {
        QStringList parts{c().SpinEdit1->text(), c().SpinEdit2->text(), c().Label4->text(),
                          c().Label12->text()};
        for (QRadioButton* b : {c().RadioButton1, c().RadioButton2, c().RadioButton3,
                                c().RadioButton4, c().RadioButton5}) {
            parts << (b->isChecked() ? "checked" : "-");
        }
        for (QListView* list : {c().ListBox1, c().ListBox2}) {
            for (int i = 0; i < lineCount(list); ++i) {
                parts << lineText(list, i) + (lineSelected(list, i) ? " selected" : "");
            }
            parts << QStringLiteral("end of %1").arg(list->objectName());
        }
        for (QWidget* w : {static_cast<QWidget*>(c().Button2), static_cast<QWidget*>(c().Button5),
                           static_cast<QWidget*>(c().Button6), static_cast<QWidget*>(c().Panel4),
                           static_cast<QWidget*>(c().Panel5)}) {
            parts << w->objectName() + (w->isEnabled() ? " on" : " off");
        }
        return parts;
    }

private slots:
    void initTestCase() {
        errorreport::setApplicationTitle(listoran::applicationTitle());
        previousHandler = qInstallMessageHandler(dropSizeHintWarnings);
    }

    void init() {
        startDir = QDir::currentPath();
        workDir = std::make_unique<listoran::test::TempDir>();
        QVERIFY(QDir::setCurrent(windowdriver::folderPath(*workDir)));
        // An installed copy of the help texts must not answer for the working directory.
        helpwindow::setHelpFolders({});
        form = std::make_unique<TForm1>();
        controls = std::make_unique<windowdriver::MainWindowControls>(form.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void cleanup() {
        form.reset();
        QVERIFY(QDir::setCurrent(startDir));
        workDir.reset();
    }

    // A paste replaces the selected text, ends at a line break and is cut to the field's length
    // in characters, but not filtered. The text reads as a whole number or as the field's lower
    // limit, and is not clamped until the field is left: the page count follows what it reads.
    void pastedText_data() {
        // Pages 5 to 100: the first page takes 3 characters and has the limits 1 and 100, the
        // last page takes 4 characters and has the limits 5 and 1000.
        QTest::addColumn<bool>("lastPage");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("afterLeaving");
        QTest::addColumn<QString>("countAfterLeaving");

        const auto first = [](const char* name, const QString& pasted, const QString& shown,
                              int value, const char* count, const QString& left,
                              const char* countLeft) {
            QTest::addRow("first page, %s", name)
                << false << pasted << shown << value << QString::fromLatin1(count) << left
                << QString::fromLatin1(countLeft);
        };
        first("empty", "", "", 1, "100", "", "100");
        first("minus", "-", "-", 1, "100", "-", "100");
        first("plus", "+", "+", 1, "100", "+", "100");
        first("blank before", " 7", " 7", 1, "100", " 7", "100");
        first("dollar hex", "$1F", "$1F", 1, "100", "$1F", "100");
        first("0x hex, cut", "0x10", "0x1", 1, "100", "0x1", "100");
        first("exponent", "1e3", "1e3", 1, "100", "1e3", "100");
        first("Arabic-Indic digit", "٣", "٣", 1, "100", "٣", "100");
        first("full-width digits", "１２", "１２", 1, "100", "１２", "100");
        first("above the limit, cut", "5000", "500", 500, "-399", "100", "1");
        first("past 32 bits, cut", "2147483648", "214", 214, "-113", "100", "1");
        first("longer than the field", "123456789012", "123", 123, "-22", "100", "1");
        // Two characters outside the Basic Multilingual Plane fit three characters.
        first("mathematical digits", "𝟏𝟐", "𝟏𝟐", 1, "100", "𝟏𝟐", "100");
        // A line break ends the paste; then the length limit applies to the first line.
        first("first line longer than the field", "12345\n6", "123", 123, "-22", "100", "1");

        const auto last = [](const char* name, const QString& pasted, const QString& shown,
                             int value, const char* count, const QString& left,
                             const char* countLeft) {
            QTest::addRow("last page, %s", name)
                << true << pasted << shown << value << QString::fromLatin1(count) << left
                << QString::fromLatin1(countLeft);
        };
        last("empty", "", "", 5, "1", "", "1");
        last("minus", "-", "-", 5, "1", "-", "1");
        last("plus", "+", "+", 5, "1", "+", "1");
        last("blank before", " 7", " 7", 5, "1", " 7", "1");
        last("dollar hex", "$1F", "$1F", 5, "1", "$1F", "1");
        last("0x hex", "0x10", "0x10", 5, "1", "0x10", "1");
        last("exponent", "1e3", "1e3", 5, "1", "1e3", "1");
        last("Arabic-Indic digit", "٣", "٣", 5, "1", "٣", "1");
        last("full-width digits", "１２", "１２", 5, "1", "１２", "1");
        last("above the limit", "5000", "5000", 5000, "4996", "1000", "996");
        last("past 32 bits, cut", "2147483648", "2147", 2147, "2143", "1000", "996");
        last("longer than the field", "123456789012", "1234", 1234, "1230", "1000", "996");
        last("mathematical digits", "𝟏𝟐𝟑", "𝟏𝟐𝟑", 5, "1", "𝟏𝟐𝟑", "1");
        // Copied from a terminal with its line end: the field takes the line, not the break.
        last("line end", "16\n", "16", 16, "12", "16", "12");
        last("CR LF line end", "16\r\n", "16", 16, "12", "16", "12");
        last("two lines", "16\r17", "16", 16, "12", "16", "12");
        last("line break first", "\n16", "", 5, "1", "", "1");
    }

    void pastedText() {
        QFETCH(bool, lastPage);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(int, value);
        QFETCH(QString, count);
        QFETCH(QString, afterLeaving);
        QFETCH(QString, countAfterLeaving);

        retype(c().SpinEdit2, QStringLiteral("100"));
        retype(c().SpinEdit1, QStringLiteral("5"));
        click(c().Button2);
        QCOMPARE(lineCount(c().ListBox1), 48);

        SpinEdit* field = lastPage ? c().SpinEdit2 : c().SpinEdit1;
        const listoran::SpinField& engineField =
            lastPage ? form->logic().SpinEdit2 : form->logic().SpinEdit1;
        QGuiApplication::clipboard()->setText(pasted);
        click(field->lineEdit());
        QTest::keyClick(field->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->lineEdit(), Qt::Key_V, Qt::ControlModifier);

        QCOMPARE(field->text(), shown);
        QCOMPARE(QString::fromStdU16String(engineField.text()), shown);
        QCOMPARE(engineField.Value(), value);
        QCOMPARE(c().Label4->text(), count);
        QVERIFY2(c().Button2->isEnabled() && lineCount(c().ListBox1) == 0,
                 "the edit ends the result");

        QTest::keyClick(field->lineEdit(), Qt::Key_Tab);
        QVERIFY(!field->lineEdit()->hasFocus());
        QCOMPARE(field->text(), afterLeaving);
        QCOMPARE(QString::fromStdU16String(engineField.text()), afterLeaving);
        QCOMPARE(c().Label4->text(), countAfterLeaving);
    }

    // The help commands with bad help files, in the middle of a job: an information window
    // with the text or the error report, and then the window as it was.
    void helpFile_data() {
        QTest::addColumn<bool>("author");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");  // shown text, or the report's message

        const QString nul(QChar(0));
        for (bool author : {false, true}) {
            const char* command = author ? "about the author" : "about the program";
            const QString name = author ? QStringLiteral("Help2.txt") : QStringLiteral("Help1.txt");
            const QString path = QStringLiteral("%1/") + name;  // %1: the working directory
            QTest::addRow("%s, missing", command)
                << author << "missing" << QByteArray() << "QMessageBox"
                << QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(path);
            QTest::addRow("%s, a directory", command)
                << author << "directory" << QByteArray() << "QMessageBox"
                << QStringLiteral("Cannot open file \"%1\". Is a directory.").arg(path);
            QTest::addRow("%s, a FIFO", command)
                << author << "fifo" << QByteArray() << "QMessageBox"
                << QStringLiteral("Cannot open file \"%1\". Not a regular file.").arg(path);
            QTest::addRow("%s, empty", command)
                << author << "file" << QByteArray() << "TForm2" << QString();
            // NUL and control bytes are valid UTF-8; nothing after them is lost.
            QTest::addRow("%s, NUL bytes", command)
                << author << "file" << bytesOf("Справка\0\0\x01конец\n") << "TForm2"
                << QStringLiteral("Справка") + nul + nul + QChar(1) + QStringLiteral("конец\n");
            // Not UTF-8: read as Windows-1251, line breaks made "\n".
            QTest::addRow("%s, binary", command)
                << author << "file" << bytesOf("\x89PNG\r\n\x1a\n\0\0\0\rIHDR") << "TForm2"
                << QStringLiteral("\u2030PNG\n\x1a\n") + nul + nul + nul + QStringLiteral("\nIHDR");
            QTest::addRow("%s, Windows-1251", command)
                << author << "file" << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xB9 1") << "TForm2"
                << QStringLiteral("Привет\n№ 1");
            QTest::addRow("%s, over the capacity", command)
                << author << "too large" << QByteArray() << "QMessageBox"
                << QStringLiteral("Text exceeds memo capacity.");
        }
    }

    void helpFile() {
        QFETCH(bool, author);
        QFETCH(QString, setup);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        QFETCH(QString, text);

        const QString name = author ? QStringLiteral("Help2.txt") : QStringLiteral("Help1.txt");
        if (setup == QLatin1String("directory")) QVERIFY(QDir().mkdir(name));
        if (setup == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(QFile::encodeName(name).constData(), 0644) == 0);
        }
        if (setup == QLatin1String("file")) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        if (setup == QLatin1String("too large")) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(helpwindow::kMemoCapacity + 1));  // sparse: nothing written
        }

        // A booklet with lines selected on both sides.
        click(c().RadioButton4);
        click(c().RadioButton2);
        retype(c().SpinEdit2, QStringLiteral("16"));
        click(c().Button2);
        clickLine(c().ListBox1, 1);
        click(c().Panel4);
        clickLine(c().ListBox2, 0);
        click(c().SpinEdit1->lineEdit());  // the caret in a field
        const QStringList before = snapshot();
        QCOMPARE(before.filter(QStringLiteral(" selected")).size(), 3);

        ModalAnswers answers;
        QString memoText;
        answers.thenClose([&memoText](QWidget* window) {
            if (auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                memoText = memo->toPlainText();
        });
        author ? form->N3Click() : form->N2Click();
        QCOMPARE(answers.seen().size(), std::size_t{1});
        const ModalAnswers::Seen& shown = answers.seen().front();
        QCOMPARE(shown.kind, kind);
        const QString expected = text.contains(QLatin1String("%1"))
                                     ? text.arg(QDir::toNativeSeparators(QDir::currentPath()))
                                     : text;
        if (kind == QLatin1String("QMessageBox")) {
            QCOMPARE(shown.text, expected);
            QCOMPARE(shown.title, QStringLiteral("Листоран"));
            QCOMPARE(shown.icon, QMessageBox::Critical);
        } else {
            QCOMPARE(memoText, expected);
            QCOMPARE(shown.title, menutext::withoutMnemonic((author ? c().N3 : c().N2)->text()));
        }
        QVERIFY(form->findChildren<TForm2*>().isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(snapshot(), before);

        // The job goes on: the back selection is copied.
        click(c().Button6);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 lineText(c().ListBox2, 0).chopped(1) + u',' +
                     lineText(c().ListBox2, 2).chopped(1));
    }
};

QTEST_MAIN(BadInputTest)
#include "bad_input_test.moc"
