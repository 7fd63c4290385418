// SPDX-License-Identifier: GPL-3.0-or-later
// The information window on the offscreen platform: how it looks over the main window, the
// help text it shows, and the errors that keep it from opening.

#include <iconv.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>

#include "desktop/application_title.h"
#include "tests/support/modal_answers.h"
#include "tests/support/scratch_folder.h"
#include "ui/error_report.h"
#include "ui/help_text.h"
#include "ui/information_window.h"

using windowdriver::ModalAnswers;

namespace {

// What a shown information window looked like.
struct Shown {
    bool isForm = false;
    bool modal = false;
    QWidget* parent = nullptr;
    QString title;
    QSize outer;
    QSize client;
    bool fixedSize = false;
    Qt::WindowFlags flags;
    QPoint frameCentre;
    QPoint screenCentre;
    QFont font;
    QColor windowColour;
    QColor buttonColour;

    bool memoFound = false;
    bool memoFillsClient = false;
    bool readOnly = false;
    QColor memoColour;
    QFrame::Shape memoFrame = QFrame::NoFrame;
    bool verticalBar = false;
    bool horizontalBar = false;
    QString text;
    QString copied;  // the clipboard after Ctrl+A, Ctrl+C in Memo1
    // Per paragraph: its format's alignment; per paragraph with text, its first line's free
    // space left and right of the text, and its line count.
    QList<Qt::Alignment> paragraphAlignments;
    QList<qreal> leftGaps;
    QList<qreal> rightGaps;
    QList<int> lineCounts;
    // Per paragraph with text: whether every line that wraps ends with a blank, that is, was
    // wrapped between words.
    QList<bool> wrappedBetweenWords;
    int lastTextBottom = 0;  // the last text line's bottom edge in the viewport
    int viewportHeight = 0;
};

Shown inspect(QWidget* window) {
    Shown s;
    s.isForm = qobject_cast<TForm2*>(window) != nullptr;
    s.modal = window->isModal();
    s.parent = window->parentWidget();
    s.title = window->windowTitle();
    s.outer = window->frameGeometry().size();
    s.client = window->size();
    s.fixedSize =
        window->minimumSize() == window->size() && window->maximumSize() == window->size();
    s.flags = window->windowFlags();
    s.frameCentre = window->frameGeometry().center();
    s.screenCentre = window->screen()->availableGeometry().center();
    s.font = window->font();
    s.windowColour = window->palette().color(QPalette::Window);
    s.buttonColour = window->palette().color(QPalette::Button);

    auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    if (!memo) return s;
    s.memoFound = true;
    s.memoFillsClient = memo->geometry() == window->rect();
    s.readOnly = memo->isReadOnly();
    s.memoColour = memo->palette().color(QPalette::Base);
    s.memoFrame = memo->frameShape();
    s.verticalBar = memo->verticalScrollBar()->isVisible();
    s.horizontalBar = memo->horizontalScrollBar()->isVisible();
    s.text = memo->toPlainText();
    s.viewportHeight = memo->viewport()->height();

    QTextDocument* document = memo->document();
    QTextBlock lastWithText;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        s.paragraphAlignments << (block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        if (block.text().trimmed().isEmpty()) continue;
        document->documentLayout()->blockBoundingRect(block);  // lays the block out
        const QTextLayout* layout = block.layout();
        const QTextLine line = layout->lineAt(0);
        const QRectF drawn = line.naturalTextRect();
        s.leftGaps << drawn.left() - line.x();
        s.rightGaps << line.x() + line.width() - drawn.right();
        s.lineCounts << layout->lineCount();
        bool betweenWords = true;
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine wrapped = layout->lineAt(i);
            betweenWords =
                betweenWords &&
                block.text().at(wrapped.textStart() + wrapped.textLength() - 1).isSpace();
        }
        s.wrappedBetweenWords << betweenWords;
        lastWithText = block;
    }
    if (lastWithText.isValid()) {
        QTextCursor end(lastWithText);
        end.movePosition(QTextCursor::EndOfBlock);
        s.lastTextBottom = memo->cursorRect(end).bottom();
    }

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    s.copied = QGuiApplication::clipboard()->text();
    return s;
}

// Runs a help command and tells what the window looked like, or nothing when none was shown.
std::optional<Shown> runCommand(const std::function<void()>& command) {
    std::optional<Shown> shown;
    ModalAnswers answers;
    answers.thenClose([&shown](QWidget* window) { shown = inspect(window); });
    command();
    return shown;
}

void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString openError(const QString& name, const QString& reason) {
    return QStringLiteral("Cannot open file \"%1\". %2")
        .arg(QDir::toNativeSeparators(QDir::current().absoluteFilePath(name)), reason);
}

// A Unix domain socket bound to the name; the name stays when the socket is closed.
bool bindSocket(const QString& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    if (path.size() >= qsizetype(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

bool allNear(const QList<qreal>& a, const QList<qreal>& b, qreal tolerance) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (qAbs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

// Windows-1251 as the C library's converter knows it, one byte at a time; U+FFFF where the
// converter has no character for the byte.
QString windows1251ByIconv(unsigned char byte) {
    iconv_t converter = iconv_open("UTF-16LE", "CP1251");
    if (converter == reinterpret_cast<iconv_t>(-1)) return {};
    char in[1] = {static_cast<char>(byte)};
    char16_t out[2] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1)) return QString(QChar(u'\uFFFF'));
    return QString(reinterpret_cast<const QChar*>(out), (sizeof out - outLeft) / sizeof(char16_t));
}

}  // namespace

class InformationWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QMainWindow> host;
    std::unique_ptr<listoran::test::TempDir> workDir;
    QString startDir;
    QByteArray shippedHelp1;
    QByteArray shippedHelp2;

    void aboutProgram() { helpwindow::showAboutProgram(host.get(), QStringLiteral("О программе")); }
    void aboutAuthor() { helpwindow::showAboutAuthor(host.get(), QStringLiteral("Об авторе")); }

    // No information window is left, neither under the main window nor on its own.
    bool noFormLeft() const {
        if (!host->findChildren<TForm2*>().isEmpty()) return false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<TForm2*>(w)) return false;
        }
        return true;
    }

private slots:
    void initTestCase() {
        errorreport::setApplicationTitle(listoran::applicationTitle());
        for (auto [name, bytes] :
             {std::pair{"Help1.txt", &shippedHelp1}, std::pair{"Help2.txt", &shippedHelp2}}) {
            QFile file(QFINDTESTDATA(QStringLiteral("../../resources/help/") + name));
            QVERIFY2(file.open(QIODevice::ReadOnly), name);
            *bytes = file.readAll();
        }
    }

    void init() {
        startDir = QDir::currentPath();
        workDir = std::make_unique<listoran::test::TempDir>();
        QVERIFY(QDir::setCurrent(windowdriver::folderPath(*workDir)));
        // An installed copy of the help texts must not answer for the working directory.
        helpwindow::setHelpFolders({});

        // The main window's stand-in, at the screen's top left so that a window centred on it
        // and one centred on the screen are told apart.
        host = std::make_unique<QMainWindow>();
        host->setWindowTitle(QStringLiteral("Листоран"));
        host->setFixedSize(688, 596);
        host->move(0, 0);
        host->show();
        QApplication::setActiveWindow(host.get());
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }

    void cleanup() {
        host.reset();
        QVERIFY(QDir::setCurrent(startDir));
        workDir.reset();
    }

    void aboutProgramWindow() {
        const QByteArray text = "Листоран\n\nСтрока справки.\n";
        writeFile(QStringLiteral("Help1.txt"), text);
        const std::optional<Shown> s = runCommand([this] { aboutProgram(); });
        QVERIFY(s);
        QVERIFY(s->isForm);
        QVERIFY(s->modal);
        QCOMPARE(s->parent, host.get());
        QCOMPARE(s->title, QStringLiteral("О программе"));
        QCOMPARE(s->outer, host->frameGeometry().size() - QSize(200, 100));
        QVERIFY(s->fixedSize);
        QVERIFY(s->flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!s->flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!s->flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY2((s->frameCentre - s->screenCentre).manhattanLength() <= 2,
                 "centred on the screen, not on the main window");
        QCOMPARE(s->font.family(), QStringLiteral("Arial"));
        QCOMPARE(s->font.pixelSize(), 13);
        QCOMPARE(s->windowColour, s->buttonColour);

        QVERIFY(s->memoFound);
        QVERIFY(s->memoFillsClient);
        QVERIFY(s->readOnly);
        QCOMPARE(s->memoColour, s->windowColour);
        QVERIFY(s->memoFrame != QFrame::NoFrame);
        QVERIFY(s->verticalBar);
        QVERIFY(!s->horizontalBar);
        QCOMPARE(s->text, QString::fromUtf8(text));
        QCOMPARE(s->copied, QString::fromUtf8(text));
        QCOMPARE(s->leftGaps, QList<qreal>(s->leftGaps.size(), 0.0));

        QVERIFY(noFormLeft());
    }

    void aboutAuthorWindow() {
        const QByteArray text = "Листоран\n\nВерсия 1\n";
        writeFile(QStringLiteral("Help2.txt"), text);
        const std::optional<Shown> s = runCommand([this] { aboutAuthor(); });
        QVERIFY(s);
        QVERIFY(s->isForm);
        QVERIFY(s->modal);
        QCOMPARE(s->title, QStringLiteral("Об авторе"));
        QCOMPARE(s->outer.height(), 200);
        QCOMPARE(s->client.width(), 269);
        QVERIFY(s->fixedSize);
        QVERIFY((s->frameCentre - s->screenCentre).manhattanLength() <= 2);

        QVERIFY(s->memoFillsClient);
        QVERIFY(s->readOnly);
        QCOMPARE(s->memoColour, s->windowColour);
        QCOMPARE(s->memoFrame, QFrame::NoFrame);
        QVERIFY(!s->verticalBar);
        QVERIFY(!s->horizontalBar);
        QCOMPARE(s->text, QString::fromUtf8(text));
        // Centred as drawn, and in every paragraph's format.
        QCOMPARE(s->paragraphAlignments,
                 QList<Qt::Alignment>(s->paragraphAlignments.size(), Qt::AlignHCenter));
        QCOMPARE(s->leftGaps.size(), 2);
        QVERIFY(s->leftGaps[0] > 0);
        QVERIFY2(allNear(s->leftGaps, s->rightGaps, 1.0), "equal space left and right");

        QVERIFY(noFormLeft());
    }

    // Only the close box and Alt+F4 close the window: Esc leaves it open.
    void escapeLeavesTheWindowOpen() {
        writeFile(QStringLiteral("Help1.txt"), "Справка");
        bool openAfterEscape = false;
        ModalAnswers answers;
        answers.thenClose([&](QWidget* window) {
            // The window is activated by an event of its own, which a loaded machine
            // delivers late.
            QTRY_VERIFY(QApplication::focusWidget() &&
                        window->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            openAfterEscape = window->isVisible();
        });
        aboutProgram();
        QCOMPARE(answers.seen().size(), std::size_t{1});
        QVERIFY(openAfterEscape);
        QVERIFY(noFormLeft());
    }

    void showsFileText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString lines = QStringLiteral("Первая строка\nВторая строка\n");
        QTest::newRow("LF") << QByteArray("Первая строка\nВторая строка\n") << lines;
        QTest::newRow("CR LF") << QByteArray("Первая строка\r\nВторая строка\r\n") << lines;
        QTest::newRow("CR") << QByteArray("Первая строка\rВторая строка\r") << lines;
        QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringLiteral("a\nb\nc\nd");
        QTest::newRow("CR before CR LF") << QByteArray("a\r\r\nb") << QStringLiteral("a\n\nb");
        QTest::newRow("UTF-8 with byte order mark")
            << QByteArray("\xEF\xBB\xBF") + QByteArray("Да") << QStringLiteral("Да");
        QTest::newRow("Windows-1251")
            << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2") << QStringLiteral("Привет");
        QTest::newRow("Windows-1251 Ё ё №") << QByteArray("\xA8\xB8\xB9") << QStringLiteral("Ёё№");
        // Valid UTF-8 up to the last byte: the whole file is Windows-1251, not a mixture.
        QTest::newRow("UTF-8 then a Windows-1251 byte")
            << QByteArray("\xD0\x81\xD0\xB6\xFF") << QStringLiteral("РЃР¶я");
        QTest::newRow("UTF-8 cut inside the last character")
            << QByteArray("Привет").chopped(1) << QStringLiteral("РџСЂРёРІРµС");
        QTest::newRow("empty file") << QByteArray() << QString();
    }

    void showsFileText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        writeFile(QStringLiteral("Help1.txt"), bytes);
        const std::optional<Shown> s = runCommand([this] { aboutProgram(); });
        QVERIFY(s);
        QCOMPARE(s->text, text);
    }

    // Every byte of a file that is not UTF-8 read as Windows-1251, against the C library's
    // converter.
    void windows1251Decoding() {
        if (windows1251ByIconv('A') != QStringLiteral("A")) QSKIP("no CP1251 converter");
        QByteArray all;
        for (int byte = 0; byte < 256; ++byte) all.append(static_cast<char>(byte));
        const QString decoded = helpwindow::decodeHelpText(all);
        QCOMPARE(decoded.size(), 256);
        for (int byte = 0; byte < 256; ++byte) {
            QString expected = windows1251ByIconv(static_cast<unsigned char>(byte));
            if (expected == QStringLiteral("\uFFFF")) {
                // The one byte without a character: kept as the C1 control of that number.
                QCOMPARE(byte, 0x98);
                expected = QString(QChar(char16_t(0x98)));
            }
            QVERIFY2(decoded.mid(byte, 1) == expected,
                     qPrintable(QStringLiteral("byte %1").arg(byte, 2, 16)));
        }
    }

    void unreadableFile_data() {
        QTest::addColumn<bool>("author");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason");
        for (bool author : {false, true}) {
            const char* command = author ? "Об авторе" : "О программе";
            QTest::addRow("%s, no file", command) << author << QStringLiteral("missing")
                                                  << QStringLiteral("No such file or directory");
            QTest::addRow("%s, a directory", command)
                << author << QStringLiteral("directory") << QStringLiteral("Is a directory");
            QTest::addRow("%s, no permission", command)
                << author << QStringLiteral("unreadable") << QStringLiteral("Permission denied");
            // Opening a FIFO would wait for a writer; a device or a FIFO may never end.
            for (const char* special : {"fifo", "device", "socket"}) {
                QTest::addRow("%s, a %s", command, special)
                    << author << QString::fromLatin1(special)
                    << QStringLiteral("Not a regular file");
            }
        }
    }

    void unreadableFile() {
        QFETCH(bool, author);
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        if (setup == QStringLiteral("unreadable") && ::geteuid() == 0) {
            QSKIP("the superuser reads any file");
        }
        const QString name = author ? QStringLiteral("Help2.txt") : QStringLiteral("Help1.txt");
        if (setup == QStringLiteral("directory")) QVERIFY(QDir().mkdir(name));
        if (setup == QStringLiteral("unreadable")) {
            writeFile(name, "текст");
            QVERIFY(::chmod(QFile::encodeName(name).constData(), 0) == 0);
        }
        if (setup == QStringLiteral("fifo")) {
            QVERIFY(::mkfifo(QFile::encodeName(name).constData(), 0644) == 0);
        }
        if (setup == QStringLiteral("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), name));
        if (setup == QStringLiteral("socket")) QVERIFY(bindSocket(name));
        const auto command = [this, author] { author ? aboutAuthor() : aboutProgram(); };

        QString message;
        const std::optional<Shown> s = runCommand([&] {
            try {
                command();
            } catch (const std::exception& e) {
                message = QString::fromUtf8(e.what());
            }
        });
        QCOMPARE(message, openError(name, reason));
        QVERIFY2(!s, "no window appears");
        QVERIFY(noFormLeft());

        // Once the file is there, the same command opens the window.
        if (setup == QStringLiteral("directory")) QVERIFY(QDir().rmdir(name));
        QFile::remove(name);
        writeFile(name, "Справка");
        const std::optional<Shown> again = runCommand(command);
        QVERIFY(again);
        QCOMPARE(again->text, QStringLiteral("Справка"));
        QVERIFY(noFormLeft());
    }

    // Started from a terminal, the program runs in the user's folder: a help text that the
    // working directory has nothing of that name for comes from the first help folder that has
    // it. Whatever the working directory has is read as before, and a text found nowhere is
    // reported missing from the working directory.
    void helpFolders_data() {
        QTest::addColumn<bool>("author");
        QTest::addColumn<QString>("workingDirectory");  // "file", "directory" or nothing
        QTest::addColumn<QString>("inFolders");         // the help folders that have it: "12"
        QTest::addColumn<QString>("shown");             // the text shown, or nothing
        QTest::addColumn<QString>("reason");            // or the reason of the report
        for (bool author : {false, true}) {
            const char* command = author ? "Об авторе" : "О программе";
            QTest::addRow("%s, in both help folders", command)
                << author << "" << "12" << "папка 1" << "";
            QTest::addRow("%s, in the second help folder", command)
                << author << "" << "2" << "папка 2" << "";
            QTest::addRow("%s, in the working directory too", command)
                << author << "file" << "12" << "рабочая папка" << "";
            QTest::addRow("%s, a directory in the working directory", command)
                << author << "directory" << "12" << "" << "Is a directory";
            QTest::addRow("%s, nowhere", command)
                << author << "" << "" << "" << "No such file or directory";
        }
    }

    void helpFolders() {
        QFETCH(bool, author);
        QFETCH(QString, workingDirectory);
        QFETCH(QString, inFolders);
        QFETCH(QString, shown);
        QFETCH(QString, reason);
        const QString name = author ? QStringLiteral("Help2.txt") : QStringLiteral("Help1.txt");
        const listoran::test::TempDir first;
        const listoran::test::TempDir second;
        // A folder named but missing is passed over like one without the text.
        const QString missing = windowdriver::folderPath(first) + QStringLiteral("/missing");
        helpwindow::setHelpFolders(
            {missing, windowdriver::folderPath(first), windowdriver::folderPath(second)});
        for (const auto& [number, folder] : {std::pair{u'1', &first}, std::pair{u'2', &second}}) {
            if (!inFolders.contains(number)) continue;
            writeFile(QDir(windowdriver::folderPath(*folder)).filePath(name),
                      QStringLiteral("папка %1").arg(QChar(number)).toUtf8());
        }
        if (workingDirectory == QStringLiteral("file")) writeFile(name, "рабочая папка");
        if (workingDirectory == QStringLiteral("directory")) QVERIFY(QDir().mkdir(name));

        QString message;
        const std::optional<Shown> s = runCommand([&] {
            try {
                author ? aboutAuthor() : aboutProgram();
            } catch (const std::exception& e) {
                message = QString::fromUtf8(e.what());
            }
        });
        if (reason.isEmpty()) {
            QVERIFY2(s, qPrintable(message));
            QCOMPARE(s->text, shown);
        } else {
            QVERIFY2(!s, "no window appears");
            QCOMPARE(message, openError(name, reason));
        }
        QVERIFY(noFormLeft());
    }

    void memoCapacity() {
        const QString name = QStringLiteral("Help1.txt");
        writeFile(name, QByteArray(helpwindow::kMemoCapacity, 'a'));
        QCOMPARE(helpwindow::readHelpText(name).size(), helpwindow::kMemoCapacity);

        writeFile(name, QByteArray(helpwindow::kMemoCapacity + 1, 'a'));
        QString message;
        const std::optional<Shown> s = runCommand([&] {
            try {
                aboutProgram();
            } catch (const std::exception& e) {
                message = QString::fromUtf8(e.what());
            }
        });
        QCOMPARE(message, QStringLiteral("Text exceeds memo capacity"));
        QVERIFY(!s);
        QVERIFY(noFormLeft());
    }

    // The largest file the memo takes, in the shapes that cost the text box most: one line
    // break per byte, and one line without a place to wrap it.
    void largestFileOpensQuickly_data() {
        QTest::addColumn<bool>("author");
        QTest::addColumn<QByteArray>("bytes");
        for (bool author : {false, true}) {
            const char* command = author ? "Об авторе" : "О программе";
            QTest::addRow("%s, line breaks", command)
                << author << QByteArray(helpwindow::kMemoCapacity, '\n');
            QTest::addRow("%s, one line", command)
                << author << QByteArray(helpwindow::kMemoCapacity, 'a');
            QTest::addRow("%s, one line of Cyrillic", command)
                << author << QByteArray("я").repeated(helpwindow::kMemoCapacity / 2);
        }
    }

    void largestFileOpensQuickly() {
        QFETCH(bool, author);
        QFETCH(QByteArray, bytes);
        QCOMPARE(bytes.size(), helpwindow::kMemoCapacity);
        writeFile(author ? QStringLiteral("Help2.txt") : QStringLiteral("Help1.txt"), bytes);

        qsizetype shownLength = -1;
        const std::clock_t start = std::clock();
        {
            ModalAnswers answers;
            answers.thenClose([&](QWidget* window) {
                if (auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))) {
                    shownLength = memo->document()->characterCount() - 1;
                }
            });
            author ? aboutAuthor() : aboutProgram();
            QCOMPARE(answers.seen().size(), std::size_t{1});
        }
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        QCOMPARE(shownLength, QString::fromUtf8(bytes).size());
        qInfo("opened and closed in %.2f s of processor time", seconds);
#ifdef NDEBUG
        // Processor time, not the clock: other programs on the machine do not count.
        QVERIFY2(seconds < 2.0, qPrintable(QStringLiteral("%1 s").arg(seconds)));
#endif
    }

    // A paragraph of ordinary words wraps between them, unless the text has a run too long to
    // lay out that way; then every line wraps where it reaches the memo's edge.
    void longRunWrapsAnywhere_data() {
        QTest::addColumn<bool>("author");
        QTest::addColumn<qsizetype>("run");
        QTest::addColumn<bool>("betweenWords");
        for (bool author : {false, true}) {
            const char* command = author ? "Об авторе" : "О программе";
            QTest::addRow("%s, the longest run wrapped at words", command)
                << author << helpwindow::kLongestUnbrokenRun << true;
            QTest::addRow("%s, one character more", command)
                << author << helpwindow::kLongestUnbrokenRun + 1 << false;
        }
    }

    void longRunWrapsAnywhere() {
        QFETCH(bool, author);
        QFETCH(qsizetype, run);
        QFETCH(bool, betweenWords);
        const QString text =
            QStringLiteral("слово ").repeated(80) + u'\n' + QString(run, QChar(u'ж'));
        writeFile(author ? QStringLiteral("Help2.txt") : QStringLiteral("Help1.txt"),
                  text.toUtf8());
        const std::optional<Shown> s = runCommand([&] { author ? aboutAuthor() : aboutProgram(); });
        QVERIFY(s);
        QCOMPARE(s->text, text);
        QCOMPARE(s->lineCounts.size(), 2);
        QVERIFY(s->lineCounts[0] > 3);
        QCOMPARE(s->wrappedBetweenWords[0], betweenWords);
    }

    // The menu command's way: the error ends in the program's error report.
    void missingFileReported() {
        ModalAnswers answers;
        answers.thenClose();
        errorreport::run([this] { aboutProgram(); });
        QCOMPARE(answers.seen().size(), std::size_t{1});
        QCOMPARE(answers.seen().front().kind, QStringLiteral("QMessageBox"));
        QCOMPARE(answers.seen().front().title, QStringLiteral("Листоран"));
        QCOMPARE(
            answers.seen().front().text,
            openError(QStringLiteral("Help1.txt"), QStringLiteral("No such file or directory.")));
        QVERIFY(noFormLeft());
    }

    // The texts that come with the program: UTF-8 with LF line breaks, and the author text
    // fits its window, which has no scroll bar.
    void shippedTexts() {
        for (const QByteArray* bytes : {&shippedHelp1, &shippedHelp2}) {
            QVERIFY(!bytes->isEmpty());
            QCOMPARE(helpwindow::decodeHelpText(*bytes), QString::fromUtf8(*bytes));
            QVERIFY(!QString::fromUtf8(*bytes).contains(QChar::ReplacementCharacter));
            QVERIFY(!bytes->contains('\r'));
        }
        writeFile(QStringLiteral("Help2.txt"), shippedHelp2);
        const std::optional<Shown> s = runCommand([this] { aboutAuthor(); });
        QVERIFY(s);
        QCOMPARE(s->lineCounts, QList<int>(s->lineCounts.size(), 1));
        QVERIFY2(s->lastTextBottom < s->viewportHeight,
                 qPrintable(QStringLiteral("text ends at %1 of %2")
                                .arg(s->lastTextBottom)
                                .arg(s->viewportHeight)));
    }
};

QTEST_MAIN(InformationWindowTest)
#include "information_window_test.moc"
