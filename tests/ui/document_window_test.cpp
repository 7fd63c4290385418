// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with a PDF document, on the offscreen platform: opening it by the program's
// argument and by a drop, the Документ menu as the document and the layout change, documents
// the window refuses, and the imposed sheets it saves.

#include "tests/support/document_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/document_argument.h"
#include "desktop/application_title.h"
#include "sheets/paper_size.h"
#include "tests/support/main_window_controls.h"
#include "tests/support/modal_answers.h"
#include "tests/support/numbered_pdf.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sheet_pages.h"
#include "tests/support/window_driver.h"
#include "ui/error_report.h"
#include "ui/main_window.h"
#include "ui/menu_text.h"

using windowdriver::click;
using windowdriver::control;
using windowdriver::filePath;
using windowdriver::folderPath;
using windowdriver::lines;
using windowdriver::listedSheets;
using windowdriver::ModalAnswers;
using windowdriver::retype;
using windowdriver::sheetPages;

namespace {

// What the window shows of its job and its document: the fields, the lists, the title and
// which of the Документ menu's commands can run.
struct WindowState {
    QString first, last;
    QStringList fronts, backs;
    QString title;
    QString commands;  // "save preview fronts backs close", those enabled

    bool operator==(const WindowState&) const = default;
};

char* toString(const WindowState& s) {
    return qstrdup(qPrintable(
        QStringLiteral("%1..%2 [%3] [%4] «%5» {%6}")
            .arg(s.first, s.last, s.fronts.join(u' '), s.backs.join(u' '), s.title, s.commands)));
}

}  // namespace

class DocumentWindowTest : public QObject {
    Q_OBJECT

private:
    listoran::test::TempDir folder;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<windowdriver::MainWindowControls> controls;
    const windowdriver::MainWindowControls& c() const { return *controls; }

    QAction* action(const char* name) const { return control<QAction>(form.get(), name); }

    // A document whose page k shows the number k, in the test's folder.
    QString makeDocument(const QString& name, int pages) const {
        const QString path = filePath(folder, name);
        listoran::test::makeNumberedPdf(
            path.toStdString(),
            std::vector<listoran::test::PageShape>(static_cast<std::size_t>(pages), {595, 842, 0}));
        return path;
    }

    WindowState state() const {
        QStringList enabled;
        const std::pair<const char*, const char*> commands[] = {
            {"SaveSheetsAction", "save"},     {"PreviewSheetsAction", "preview"},
            {"PrintFrontsAction", "fronts"},  {"PrintBacksAction", "backs"},
            {"CloseDocumentAction", "close"},
        };
        for (const auto& [name, word] : commands) {
            if (action(name)->isEnabled()) enabled << QString::fromLatin1(word);
        }
        return {c().SpinEdit1->text(), c().SpinEdit2->text(), lines(c().ListBox1),
                lines(c().ListBox2),   form->windowTitle(),   enabled.join(u' ')};
    }

    // Two-sided, four pages per sheet: the booklet of a document.
    void chooseBooklet() {
        click(c().RadioButton4);
        click(c().RadioButton2);
    }

    // Drags the file over the window and drops it at `target`'s centre, through the window's
    // own search for the widget that takes drops. Whether the drop was taken.
    bool dropFile(QWidget* target, const QString& path) {
        // As file managers give it: the file's address also as plain text, which a line edit
        // would paste.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        data.setText(path);
        QWindow* window = form->windowHandle();
        const QPointF at = target->mapTo(form.get(), target->rect().center());
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window, &enter);
        if (!enter.isAccepted()) return false;
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window, &drop);
        return drop.isAccepted();
    }

private slots:
    void initTestCase() { errorreport::setApplicationTitle(listoran::applicationTitle()); }

    void init() { QVERIFY(windowdriver::showDocumentWindow(form, controls)); }

    void cleanup() {
        controls.reset();
        form.reset();
    }

    void theDocumentMenuComesAfterHelp() {
        QStringList titles;
        for (const QAction* menu : form->menuBar()->actions())
            titles << menutext::withoutMnemonic(menu->text());
        QVERIFY2(titles.size() >= 2, qPrintable(titles.join(u' ')));
        QCOMPARE(titles.back(), QStringLiteral("Документ"));
        QCOMPARE(titles.at(titles.size() - 2), QStringLiteral("Справка"));
        QCOMPARE(action("OpenDocumentAction")->shortcut(), QKeySequence(QKeySequence::Open));
        QVERIFY(action("OpenDocumentAction")->isEnabled());
    }

    // Ctrl+O asks for the file with a file dialog, which starts in the open document's folder.
    void openingThroughTheMenu() {
        const QString first = makeDocument(QStringLiteral("first.pdf"), 8);
        const QString second = makeDocument(QStringLiteral("second.pdf"), 12);
        QString startFolder;
        ModalAnswers answers;
        const auto choose = [&](const QString& path) {
            return [&, path](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                QVERIFY(dialog != nullptr);
                startFolder = dialog->directory().absolutePath();
                // The whole path typed into the name field, as a user may: selectFile puts
                // only the file's name there, read against a folder that the dialog may not
                // have moved to yet on a busy machine.
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name != nullptr);
                name->setText(path);
                static_cast<QDialog*>(dialog)->accept();
            };
        };
        answers.then(choose(first)).then(choose(second));
        QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(form->windowTitle(), QStringLiteral("first.pdf — Листоран"));
        action("OpenDocumentAction")->trigger();
        QCOMPARE(startFolder, QFileInfo(first).absolutePath());
        QCOMPARE(form->windowTitle(), QStringLiteral("second.pdf — Листоран"));
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("12"));
        QCOMPARE(answers.seen().size(), std::size_t{2});
    }

    // `listoran book.pdf`: the document opens once the event loop runs, as after the window
    // is shown; without an argument nothing opens.
    void opensTheDocumentGivenAsTheProgramsArgument() {
        const WindowState before = state();
        openDocumentArgument(form.get(), {QStringLiteral("listoran")});
        QCoreApplication::processEvents();
        QCOMPARE(state(), before);

        const QString path = makeDocument(QStringLiteral("Книга для печати.pdf"), 16);
        openDocumentArgument(form.get(), {QStringLiteral("listoran"), path});
        QCOMPARE(state(), before);  // not before the event loop
        QTRY_COMPARE(form->windowTitle(), QStringLiteral("Книга для печати.pdf — Листоран"));
        QCOMPARE(state(), (WindowState{"1", "16", {}, {}, form->windowTitle(), "close"}));
    }

    // A file dropped on the window opens; dropped on a page field it opens too, and the field
    // does not take the file's address as its text.
    void aDroppedFileOpensWherever_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("on the window") << "Label4";
        QTest::newRow("on the first page field") << "SpinEdit1";
        QTest::newRow("on the last page field") << "SpinEdit2";
        QTest::newRow("on the front list") << "ListBox1";
    }
    void aDroppedFileOpensWherever() {
        QFETCH(QString, target);
        const QString path = makeDocument(QStringLiteral("book.pdf"), 12);
        auto* widget = form->findChild<QWidget*>(target);
        QVERIFY(widget != nullptr);
        QVERIFY(dropFile(widget, path));
        QTRY_COMPARE(form->windowTitle(), QStringLiteral("book.pdf — Листоран"));
        QCOMPARE(c().SpinEdit1->text(), QStringLiteral("1"));
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("12"));
    }

    // Several files dropped at once open none of them, and the user is told why.
    void severalDroppedFilesAreAnsweredWithOneAtATime() {
        const QString first = makeDocument(QStringLiteral("first.pdf"), 12);
        const QString second = makeDocument(QStringLiteral("second.pdf"), 8);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
        const QPoint at = c().Label4->mapTo(form.get(), QPoint(2, 2));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form->windowHandle(), &enter);
        QVERIFY(enter.isAccepted());
        ModalAnswers answers;
        answers.thenOk();
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form->windowHandle(), &drop);
        QTRY_COMPARE(answers.seen().size(), std::size_t{1});
        QCOMPARE(answers.seen().front().text,
                 QStringLiteral("Перетащено файлов: 2. Документы открываются по одному: "
                                "перетащите в окно один PDF-файл."));
        QCOMPARE(form->windowTitle(), QStringLiteral("Листоран"));
    }

    // Only local files are taken; anything else dragged over the window is refused.
    void aDragOfAnythingButLocalFilesIsRefused() {
        const QString path = makeDocument(QStringLiteral("book.pdf"), 12);
        const std::vector<QList<QUrl>> refused = {
            {QUrl::fromLocalFile(path), QUrl(QStringLiteral("https://example.org/book.pdf"))},
            {QUrl(QStringLiteral("https://example.org/book.pdf"))},
            {},
        };
        for (const QList<QUrl>& urls : refused) {
            QMimeData data;
            if (urls.isEmpty())
                data.setText(path);
            else
                data.setUrls(urls);
            QDragEnterEvent enter(c().Label4->mapTo(form.get(), QPoint(2, 2)), Qt::CopyAction,
                                  &data, Qt::LeftButton, {});
            QApplication::sendEvent(form->windowHandle(), &enter);
            QVERIFY(!enter.isAccepted());
        }
        QCOMPARE(form->windowTitle(), QStringLiteral("Листоран"));
    }

    // The commands follow the document and the layout on show: save and the print of fronts
    // once there is a layout, the print of backs only with a back list, none once a field
    // change has emptied the lists or the document is closed.
    void theMenuFollowsTheDocumentAndTheLayout() {
        click(c().Button2);
        QCOMPARE(state().commands, QString());  // a layout but no document

        form->openDocument(makeDocument(QStringLiteral("book.pdf"), 16));
        QCOMPARE(state().commands, QStringLiteral("close"));
        click(c().Button2);
        QCOMPARE(state().commands, QStringLiteral("save preview fronts close"));
        retype(c().SpinEdit2, QStringLiteral("14"));
        QCOMPARE(state().commands, QStringLiteral("close"));
        chooseBooklet();
        retype(c().SpinEdit2, QStringLiteral("16"));
        click(c().Button2);
        QCOMPARE(state().commands, QStringLiteral("save preview fronts backs close"));

        const WindowState open = state();
        form->CloseDocumentClick();
        WindowState closed = open;
        closed.title = QStringLiteral("Листоран");
        closed.commands.clear();
        QCOMPARE(state(), closed);  // the job and its lists stay
    }

    // The Документ menu's binding edge follows the document: top for one of mostly wide pages
    // as a viewer shows them (after /Rotate), with the reason in the menu, and back to the
    // user's own choice for the next document of upright pages.
    void aDocumentOfMostlyWidePagesIsBoundAtTheTop() {
        using Shapes = std::vector<listoran::test::PageShape>;
        const listoran::test::PageShape upright{595, 842, 0};
        const listoran::test::PageShape wide{842, 595, 0};
        const listoran::test::PageShape turnedUpright{595, 842, 90};  // wide on the screen
        const struct {
            const char* name;
            Shapes shapes;
            const char* checked;
        } documents[] = {
            {"five of eight wide",
             {wide, wide, upright, wide, wide, upright, wide, upright},
             "BindingTopAction"},
            {"half wide", {wide, upright, wide, upright}, "BindingRightAction"},
            {"turned upright pages", Shapes(4, turnedUpright), "BindingTopAction"},
            {"upright", Shapes(4, upright), "BindingRightAction"},
            {"wide again", Shapes(3, wide), "BindingTopAction"},
        };
        const QString reason =
            QStringLiteral("Переплёт сверху: большинство страниц документа альбомные.");
        // The user's own edge, which the window's choice for a wide document overrides only
        // while that document is open.
        action("BindingRightAction")->trigger();
        QVERIFY(action("BindingRightAction")->isChecked());
        for (const auto& document : documents) {
            const QString path = filePath(folder, QStringLiteral("doc.pdf"));
            listoran::test::makeNumberedPdf(path.toStdString(), document.shapes);
            form->openDocument(path);
            QVERIFY2(form->logic().documentPages() == std::int32_t(document.shapes.size()),
                     document.name);
            QStringList checked;
            for (const char* name :
                 {"BindingLeftAction", "BindingRightAction", "BindingTopAction"}) {
                if (action(name)->isChecked()) checked << QString::fromLatin1(name);
            }
            QCOMPARE(checked, QStringList(QString::fromLatin1(document.checked)));
            const bool top = QByteArray(document.checked) == "BindingTopAction";
            QAction* told = action("BindingReasonAction");
            QVERIFY2(told->isVisible() == top, document.name);
            if (top) QCOMPARE(told->text(), reason);
        }
        // Chosen by the user, the edge is the user's: the reason goes.
        action("BindingLeftAction")->trigger();
        QVERIFY(action("BindingLeftAction")->isChecked() &&
                !action("BindingTopAction")->isChecked());
        QVERIFY(!action("BindingReasonAction")->isVisible());
    }

    // Saving binds two-sided sheets along the Документ menu's edge: a book read from the right
    // is mirrored, and a document of wide pages, bound at the top by the window's own choice,
    // stands two pages one above the other on upright sheets.
    void savedSheetsAreBoundAlongTheMenusEdge() {
        const auto save = [&](const listoran::test::TempDir& out) {
            ModalAnswers answers;
            answers.thenOk();
            form->saveSheetsTo(folderPath(out));
            QVERIFY2(answers.seen().size() == 1 &&
                         answers.seen().front().text.startsWith(QStringLiteral("Листы сохранены")),
                     qPrintable(answers.seenTexts()));
        };
        const auto mirrored = [](const QStringList& lines) {
            QStringList sheets;
            for (const QString& sheet : listedSheets(lines, 16)) {
                QStringList cells = sheet.split(u'|');
                std::reverse(cells.begin(), cells.end());
                sheets << cells.join(u'|');
            }
            return sheets;
        };

        form->openDocument(makeDocument(QStringLiteral("book.pdf"), 16));
        chooseBooklet();
        click(c().Button2);
        action("BindingRightAction")->trigger();
        const listoran::test::TempDir right;
        save(right);
        QCOMPARE(sheetPages(right.path() / "book-sheets-front.pdf"), mirrored(lines(c().ListBox1)));
        QCOMPARE(sheetPages(right.path() / "book-sheets-back.pdf"), mirrored(lines(c().ListBox2)));

        const QString wide = filePath(folder, QStringLiteral("wide.pdf"));
        listoran::test::makeNumberedPdf(wide.toStdString(),
                                        std::vector<listoran::test::PageShape>(16, {842, 595, 0}));
        form->openDocument(wide);
        click(c().Button2);
        QVERIFY(action("BindingTopAction")->isChecked());
        const listoran::test::TempDir top;
        save(top);
        const auto sheets = listoran::test::readTextPages(top.path() / "wide-sheets-front.pdf");
        QCOMPARE(sheets.size(), std::size_t{4});
        for (const listoran::test::TextPage& sheet : sheets) {
            QVERIFY2(sheet.height > sheet.width && sheet.words.size() == 2,
                     qPrintable(QStringLiteral("%1 × %2").arg(sheet.width).arg(sheet.height)));
            QVERIFY(std::abs(sheet.words[0].yMin - sheet.words[1].yMin) > sheet.height / 3);
        }
    }

    // A file the window does not take is reported, and the document open before, its fields,
    // lists and menu stay as they were.
    void aFileThatIsNotATakenPdfChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("pages");  // > 0: a real PDF of that many pages
        QTest::addColumn<QString>("reported");
        QTest::newRow("text") << "notes.pdf" << QByteArray("Список покупок\n") << 0
                              << "Документ не открыт";
        QTest::newRow("empty") << "empty.pdf" << QByteArray() << 0 << "Документ не открыт";
        QTest::newRow("cut off") << "cut.pdf" << QByteArray("%PDF-1.4\n1 0 obj\n<<") << 0
                                 << "Документ не открыт";
        QTest::newRow("missing") << "missing.pdf" << QByteArray() << -1 << "Документ не открыт";
        QTest::newRow("1001 pages")
            << "long.pdf" << QByteArray() << 1001 << "В документе 1001 страница";
    }
    void aFileThatIsNotATakenPdfChangesNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(int, pages);
        QFETCH(QString, reported);
        form->openDocument(makeDocument(QStringLiteral("book.pdf"), 16));
        chooseBooklet();
        click(c().Button2);
        const WindowState before = state();

        QString path = filePath(folder, name);
        if (pages > 0) {
            path = makeDocument(name, pages);
        } else if (pages == 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        ModalAnswers answers;
        answers.thenOk();
        form->openDocument(path);
        QCOMPARE(answers.seen().size(), std::size_t{1});
        const ModalAnswers::Seen& report = answers.seen().front();
        QCOMPARE(report.name, QStringLiteral("errorReport"));
        QVERIFY2(report.text.startsWith(reported), qPrintable(report.text));
        if (pages > 1000)
            QVERIFY2(report.text.contains("listoran-layout"), qPrintable(report.text));
        QCOMPARE(state(), before);
    }

    // Save and print refuse a first page past the document's end, before asking for a folder
    // or a printer, and say which pages the document has. (The first page field never goes
    // below 1.)
    void saveAndPrintRefuseAFirstPagePastTheEnd() {
        const QString first = QStringLiteral("11");
        form->openDocument(makeDocument(QStringLiteral("ten.pdf"), 10));
        retype(c().SpinEdit2, QStringLiteral("14"));
        retype(c().SpinEdit1, first);
        click(c().Button2);
        QCOMPARE(c().SpinEdit1->text(), first);
        QVERIFY(action("SaveSheetsAction")->isEnabled());

        const auto commands = {&TForm1::SaveSheetsClick, &TForm1::PrintFrontsClick};
        for (auto command : commands) {
            ModalAnswers answers;
            answers.thenOk();
            (form.get()->*command)();
            QCOMPARE(answers.seen().size(), std::size_t{1});
            const QString text = answers.seen().front().text;
            QVERIFY2(text.contains(QStringLiteral("Первой страницы %1 нет в документе").arg(first)),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("10 страниц, с 1 по 10")), qPrintable(text));
        }
        QVERIFY(!QFile::exists(filePath(folder, QStringLiteral("ten-sheets-front.pdf"))));
    }

    // The saved files hold the sheets the lists show, fronts and backs, pages past the
    // document's end blank: a 10-page document as a 12-page booklet.
    void savedSheetsAreTheSheetsTheListsShow_data() {
        QTest::addColumn<int>("documentPages");
        QTest::addColumn<QString>("lastPage");
        QTest::newRow("16 pages") << 16 << "16";
        QTest::newRow("10 pages laid out 1..12") << 10 << "12";
    }
    void savedSheetsAreTheSheetsTheListsShow() {
        QFETCH(int, documentPages);
        QFETCH(QString, lastPage);
        listoran::test::TempDir out;
        form->openDocument(makeDocument(QStringLiteral("book.pdf"), documentPages));
        chooseBooklet();
        retype(c().SpinEdit2, lastPage);
        click(c().Button2);
        const QStringList fronts = lines(c().ListBox1);
        const QStringList backs = lines(c().ListBox2);
        QCOMPARE(fronts.size(), lastPage.toInt() / 4);

        ModalAnswers answers;
        answers.thenOk();
        form->saveSheetsTo(folderPath(out));
        QCOMPARE(answers.seen().size(), std::size_t{1});
        QVERIFY2(answers.seen().front().text.startsWith(QStringLiteral("Листы сохранены")),
                 qPrintable(answers.seen().front().text));
        const std::filesystem::path& saved = out.path();
        QCOMPARE(sheetPages(saved / "book-sheets-front.pdf"), listedSheets(fronts, documentPages));
        QCOMPARE(sheetPages(saved / "book-sheets-back.pdf"), listedSheets(backs, documentPages));
        // On the paper of the user's locale, in either orientation.
        const listoran::sheets::PaperSize paper = listoran::sheets::localePaperSize();
        for (const auto& sheet : listoran::test::readTextPages(saved / "book-sheets-front.pdf")) {
            QCOMPARE(std::lround(std::min(sheet.width, sheet.height)),
                     std::lround(std::min(paper.width, paper.height)));
            QCOMPARE(std::lround(std::max(sheet.width, sheet.height)),
                     std::lround(std::max(paper.width, paper.height)));
        }
        if (documentPages == 10) {
            QCOMPARE(listedSheets(fronts, documentPages).front(), QStringLiteral("-|1"));
        }
    }

    // A folder that cannot be written is reported, and nothing is left in it.
    void aFolderThatCannotBeWrittenIsReported() {
        form->openDocument(makeDocument(QStringLiteral("book.pdf"), 8));
        click(c().Button2);
        listoran::test::TempDir out;
        QFile plainFile(filePath(out, QStringLiteral("not a folder")));
        QVERIFY(plainFile.open(QIODevice::WriteOnly));
        plainFile.close();
        ModalAnswers answers;
        answers.thenOk();
        form->saveSheetsTo(plainFile.fileName());
        QCOMPARE(answers.seen().size(), std::size_t{1});
        QCOMPARE(answers.seen().front().name, QStringLiteral("errorReport"));
        QVERIFY2(answers.seen().front().text.startsWith(QStringLiteral("Листы не сохранены: ")),
                 qPrintable(answers.seen().front().text));
        QCOMPARE(QDir(folderPath(out)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList({"not a folder"}));
    }

    // Files of the same names are replaced only when the user says so; «Нет» leaves every
    // file as it was.
    void savingAsksBeforeReplacingFiles() {
        listoran::test::TempDir out;
        form->openDocument(makeDocument(QStringLiteral("book.pdf"), 8));
        chooseBooklet();
        retype(c().SpinEdit2, QStringLiteral("8"));
        click(c().Button2);
        const QString front = filePath(out, QStringLiteral("book-sheets-front.pdf"));
        const QString back = filePath(out, QStringLiteral("book-sheets-back.pdf"));
        {
            QFile old(front);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("earlier sheets");
        }

        {
            ModalAnswers keep;
            keep.thenPress(QMessageBox::No);
            form->saveSheetsTo(folderPath(out));
            QCOMPARE(keep.seen().size(), std::size_t{1});
            const QString asked = keep.seen().front().text;
            QVERIFY2(asked.contains(QStringLiteral("book-sheets-front.pdf")), qPrintable(asked));
            QVERIFY2(!asked.contains(QStringLiteral("book-sheets-back.pdf")), qPrintable(asked));
        }
        QFile kept(front);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier sheets"));
        QVERIFY(!QFile::exists(back));

        ModalAnswers replace;
        replace.thenPress(QMessageBox::Yes).thenOk();
        form->saveSheetsTo(folderPath(out));
        QCOMPARE(replace.seen().size(), std::size_t{2});
        QVERIFY2(replace.seen().back().text.startsWith(QStringLiteral("Листы сохранены")),
                 qPrintable(replace.seenTexts()));
        QCOMPARE(sheetPages(front.toStdString()), QStringList({"8|1", "6|3"}));
        QCOMPARE(sheetPages(back.toStdString()).size(), 2);
    }

    // Switching to a booklet keeps the document's last page: whole sheets round up.
    void aBookletOfTheDocumentKeepsItsLastPage() {
        form->openDocument(makeDocument(QStringLiteral("37.pdf"), 37));
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("37"));
        click(c().RadioButton2);
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("38"));
        click(c().RadioButton4);
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("40"));
        click(c().Button2);
        QCOMPARE(lines(c().ListBox1).first(), QStringLiteral("40,1,"));
    }

    // The preview of the sheets: the sheet of the lists' first and last lines, with the
    // pages on each side as text; it follows a line chosen in either list, a new build and
    // lists that are gone.
    void thePreviewShowsTheSheetsOfTheLists() {
        form->openDocument(makeDocument(QStringLiteral("book.pdf"), 16));
        chooseBooklet();
        click(c().Button2);
        action("PreviewSheetsAction")->trigger();
        QWidget* preview = windowdriver::topLevelWindow(QStringLiteral("SheetPreview"));
        QVERIFY(preview != nullptr);
        QVERIFY(preview->isVisible());
        const auto* text = control<QLabel>(preview, "SheetText");
        const QString first = QStringLiteral(
            "Лист 1 из 4 · страницы 1–16\nЛицевая сторона: 16, 1\nОборотная сторона: 2, 15");
        // The text once the sheet's pictures are on show; nothing when they never are.
        const auto shownText = [&](int sheet) {
            const bool shown = QTest::qWaitFor(
                [&] { return preview->property("picturesShown").toInt() == sheet; }, 10000);
            return shown ? text->text() : QString();
        };
        QCOMPARE(shownText(0), first);
        windowdriver::clickLine(c().ListBox1, 3);
        const QString last = QStringLiteral(
            "Лист 4 из 4 · страницы 1–16\nЛицевая сторона: 10, 7\nОборотная сторона: 8, 9");
        QCOMPARE(shownText(3), last);
        // The back list begins with the last sheet's back.
        windowdriver::clickLine(c().ListBox2, 3);
        QCOMPARE(shownText(0), first);
        windowdriver::clickLine(c().ListBox2, 0);
        QCOMPARE(shownText(3), last);

        // Eleven pages make three sheets, the last with blank cells and no back.
        retype(c().SpinEdit2, QStringLiteral("11"));
        QTRY_COMPARE(preview->property("picturesShown").toInt(), -1);  // no lists, nothing
        QVERIFY(!text->text().contains(QStringLiteral(" из ")));
        click(c().RadioButton1);
        click(c().Button2);
        QCOMPARE(shownText(0), QStringLiteral("Лист 1 из 3 · страницы 1–11\n"
                                              "Лицевая сторона: 1, 2, 3, 4"));
        windowdriver::clickLine(c().ListBox1, 2);
        QCOMPARE(shownText(2), QStringLiteral("Лист 3 из 3 · страницы 1–11\n"
                                              "Лицевая сторона: 9, 10, 11, пусто"));

        form->CloseDocumentClick();
        QTRY_COMPARE(preview->property("picturesShown").toInt(), -1);
    }

    // Sheets that would show no page of the document are saved only when the user agrees:
    // pages 1..16 of a 4-page document make 2 such sheets of 4.
    void savingBlankSheetsAsksFirst() {
        listoran::test::TempDir out;
        form->openDocument(makeDocument(QStringLiteral("short.pdf"), 4));
        chooseBooklet();
        QCOMPARE(c().SpinEdit2->text(), QStringLiteral("4"));
        retype(c().SpinEdit2, QStringLiteral("16"));
        click(c().Button2);
        {
            ModalAnswers no;
            no.thenPress(QMessageBox::No);
            form->saveSheetsTo(folderPath(out));
            QCOMPARE(no.seen().size(), std::size_t{1});
            QVERIFY2(no.seen().front().text.startsWith(
                         QStringLiteral("Листов без единой страницы документа: 2.")),
                     qPrintable(no.seen().front().text));
        }
        QVERIFY(listoran::test::namesIn(out.path()).empty());
        ModalAnswers yes;
        yes.thenPress(QMessageBox::Yes).thenOk();
        form->saveSheetsTo(folderPath(out));
        QCOMPARE(yes.seen().size(), std::size_t{2});
        QCOMPARE(sheetPages(filePath(out, QStringLiteral("short-sheets-front.pdf")).toStdString()),
                 QStringList({"-|1", "-|3", "-|-", "-|-"}));
    }

    // A one-sided save beside the backs of an earlier two-sided one offers to remove them: they
    // would be taken for the backs of the new fronts.
    void aOneSidedSaveOffersToRemoveEarlierBacks() {
        listoran::test::TempDir out;
        form->openDocument(makeDocument(QStringLiteral("book.pdf"), 8));
        chooseBooklet();
        click(c().Button2);
        {
            ModalAnswers saved;
            saved.thenOk();
            form->saveSheetsTo(folderPath(out));
        }
        QCOMPARE(listoran::test::namesIn(out.path()),
                 (std::vector<std::string>{"book-sheets-back.pdf", "book-sheets-front.pdf"}));
        click(c().RadioButton1);
        click(c().Button2);
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            ModalAnswers answers;
            answers.thenPress(QMessageBox::Yes).thenPress(answer).thenOk();
            form->saveSheetsTo(folderPath(out));
            QCOMPARE(answers.seen().size(), std::size_t{3});
            QVERIFY2(answers.seen()[0].text.contains(QStringLiteral("book-sheets-front.pdf")),
                     qPrintable(answers.seenTexts()));
            QVERIFY2(answers.seen()[1].text.contains(QStringLiteral("book-sheets-back.pdf")),
                     qPrintable(answers.seenTexts()));
            QCOMPARE(answers.seen()[2].text.contains(QStringLiteral("удалены")),
                     answer == QMessageBox::Yes);
        }
        QCOMPARE(listoran::test::namesIn(out.path()),
                 std::vector<std::string>{"book-sheets-front.pdf"});
        // One-sided, 4 per sheet: two sheets.
        QCOMPARE(
            sheetPages(filePath(out, QStringLiteral("book-sheets-front.pdf")).toStdString()).size(),
            2);
    }

    // What viewers open, the window opens: a document with only an owner password without a
    // word, a damaged one that qpdf mends with a warning that names the page it lost, which
    // comes out blank. One whose author forbade printing it is refused.
    void documentsThatViewersOpen_data() {
        QTest::addColumn<int>("protection");
        QTest::addColumn<int>("lostPage");  // 0: not damaged
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("report");  // the start of the refusal
        QTest::addColumn<QStringList>("backs");
        using listoran::test::Protection;
        QTest::newRow("an owner password only") << int(Protection::OwnerPassword) << 0 << ""
                                                << "" << QStringList{"2|3"};
        QTest::newRow("damaged")
            << int(Protection::None) << 2
            << "повреждён и прочитан с исправлениями; страницу 2 прочитать не удалось, на "
               "листах она будет пустой."
            << "" << QStringList{"-|3"};
        QTest::newRow("printing forbidden")
            << int(Protection::PrintingForbidden) << 0 << ""
            << "Документ не открыт: печать документа" << QStringList{};
    }
    void documentsThatViewersOpen() {
        QFETCH(int, protection);
        QFETCH(int, lostPage);
        QFETCH(QString, warning);
        QFETCH(QString, report);
        QFETCH(QStringList, backs);
        const QString path = filePath(folder, QStringLiteral("book.pdf"));
        listoran::test::makePdf(path.toStdString(), 4,
                                static_cast<listoran::test::Protection>(protection));
        if (lostPage > 0) listoran::test::damagePdf(path.toStdString(), {lostPage});

        ModalAnswers answers;
        answers.thenOk();
        form->openDocument(path);
        if (!report.isEmpty()) {
            QCOMPARE(answers.seen().size(), std::size_t{1});
            QVERIFY2(answers.seen().front().text.startsWith(report),
                     qPrintable(answers.seenTexts()));
            QCOMPARE(form->windowTitle(), QStringLiteral("Листоран"));
            return;
        }
        QCOMPARE(form->windowTitle(), QStringLiteral("book.pdf — Листоран"));
        if (warning.isEmpty()) {
            QVERIFY2(answers.seen().empty(), qPrintable(answers.seenTexts()));
        } else {
            QCOMPARE(answers.seen().size(), std::size_t{1});
            const ModalAnswers::Seen& seen = answers.seen().front();
            QCOMPARE(seen.kind, QStringLiteral("QMessageBox"));
            QCOMPARE(seen.title, QStringLiteral("Листоран"));
            QCOMPARE(seen.icon, QMessageBox::Warning);
            QCOMPARE(seen.text, QStringLiteral("Документ «%1» %2").arg(path, warning));
        }

        chooseBooklet();
        click(c().Button2);
        listoran::test::TempDir out;
        ModalAnswers saved;
        saved.thenOk();
        form->saveSheetsTo(folderPath(out));
        QVERIFY2(saved.seen().size() == 1 &&
                     saved.seen().front().text.startsWith(QStringLiteral("Листы сохранены")),
                 qPrintable(saved.seenTexts()));
        QCOMPARE(sheetPages(out.path() / "book-sheets-front.pdf"), QStringList{"4|1"});
        QCOMPARE(sheetPages(out.path() / "book-sheets-back.pdf"), backs);
    }

    // A document that would have crashed the window is refused with the error report; pages
    // without a size of their own open as Letter pages, with a warning, and stand on the
    // sheets.
    void documentsThatFightBack() {
        const QString deep = filePath(folder, QStringLiteral("deep.pdf"));
        listoran::test::makeDeepPageTree(deep.toStdString(), 30000);
        ModalAnswers refused;
        refused.thenOk();
        form->openDocument(deep);
        QCOMPARE(refused.seen().size(), std::size_t{1});
        QCOMPARE(refused.seen().front().icon, QMessageBox::Critical);
        QCOMPARE(refused.seen().front().text,
                 QStringLiteral("Документ не открыт: документ «%1» не читается: его дерево "
                                "страниц глубже 1000 уровней.")
                     .arg(deep));
        QCOMPARE(form->windowTitle(), QStringLiteral("Листоран"));

        const QString path = filePath(folder, QStringLiteral("book.pdf"));
        listoran::test::makePdf(path.toStdString(), 4);
        listoran::test::dropMediaBoxes(path.toStdString(), {2, 3});
        ModalAnswers warned;
        warned.thenOk();
        form->openDocument(path);
        QCOMPARE(form->windowTitle(), QStringLiteral("book.pdf — Листоран"));
        QCOMPARE(warned.seen().size(), std::size_t{1});
        QCOMPARE(warned.seen().front().icon, QMessageBox::Warning);
        QCOMPARE(warned.seen().front().text,
                 QStringLiteral("У страниц 2-3 документа «%1» нет верного размера (MediaBox): "
                                "они взяты размером Letter, 612 × 792 пт, как в программах "
                                "просмотра.")
                     .arg(path));
        chooseBooklet();
        click(c().Button2);
        listoran::test::TempDir out;
        ModalAnswers saved;
        saved.thenOk();
        form->saveSheetsTo(folderPath(out));
        QCOMPARE(sheetPages(out.path() / "book-sheets-back.pdf"), QStringList{"2|3"});
    }

    // A name from outside the program shows on one line, its control characters as '?'.
    void namesInTheTitleAndMessagesAreMasked() {
        listoran::test::TempDir out;
        form->openDocument(makeDocument(QStringLiteral("Книга\tдля\nпечати.pdf"), 4));
        QCOMPARE(form->windowTitle(), QStringLiteral("Книга?для?печати.pdf — Листоран"));
        click(c().Button2);
        ModalAnswers saved;
        saved.thenOk();
        form->saveSheetsTo(folderPath(out));
        QCOMPARE(saved.seen().size(), std::size_t{1});
        QCOMPARE(saved.seen().front().text,
                 QStringLiteral("Листы сохранены:\nКнига?для?печати-sheets-front.pdf"));
    }
};

QTEST_MAIN(DocumentWindowTest)
#include "document_window_test.moc"
