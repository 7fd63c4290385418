// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of a document with a page whose drawing never ends in practice, on the offscreen
// platform: the page's side says after the time limit that it could not be shown while the
// rest of the preview goes on, and neither a preview closed nor a renderer gone waits for the
// drawing. Poppler asks whether to stop such a drawing only many seconds apart, so these
// tests end as the program does when one is still drawn (see main below).

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "document/pdf_module.h"
#include "document/sheet_preview.h"
#include "document/sheet_preview_text.h"
#include "document/sheet_renderer.h"
#include "tests/support/document_window.h"
#include "tests/support/main_window_controls.h"
#include "tests/support/numbered_pdf.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window_driver.h"
#include "ui/main_window.h"

using namespace std::chrono_literals;
using listoran::document::SheetPreview;
using windowdriver::click;
using windowdriver::control;
using windowdriver::filePath;
using windowdriver::retype;

namespace {

listoran::Layout bookletOf(int pages) {
    return listoran::layoutOf(listoran::Job{.firstPage = 1,
                                            .lastPage = pages,
                                            .pagesPerSheet = 4,
                                            .twoSided = true,
                                            .padToSheet = true});
}

QImage shownImage(const QWidget* preview, const char* side) {
    return control<QWidget>(preview, side)->property("shownImage").value<QImage>();
}

QString shownText(const QWidget* preview, const char* side) {
    return control<QWidget>(preview, side)->property("shownText").toString();
}

int picturesShown(const QWidget* preview) { return preview->property("picturesShown").toInt(); }

}  // namespace

class EndlessPageTest : public QObject {
    Q_OBJECT

private:
    listoran::test::TempDir folder;

    // A document of A4 pages showing their numbers; page `endless` (from 1) never ends drawing.
    QString makeDocument(const QString& name, int pages, int endless = 0) const {
        const QString path = filePath(folder, name);
        std::vector<listoran::test::PageShape> shapes(pages, {595, 842, 0});
        if (endless > 0) shapes[static_cast<std::size_t>(endless - 1)].endless = true;
        listoran::test::makeNumberedPdf(path.toStdString(), shapes);
        return path;
    }

private slots:
    // The first sheet of an 8-page booklet has pages 8 and 1 on its front, 2 and 7 on its
    // back: page 1 never ends. The next sheet does not wait for it; the front says so once
    // the limit is over, and the back is shown. At another size the back is drawn anew, but
    // the front is not tried again: the new pictures come well within the limit.
    void aSideTooSlowToDrawSaysSo() {
        QCOMPARE(listoran::document::tooSlowText(listoran::document::kSideTimeLimit),
                 QStringLiteral("не удалось показать за 10 с"));
        std::unique_ptr<QWidget> window(
            dynamic_cast<QWidget*>(listoran::document::makeSheetPreview(nullptr, 3s)));
        auto* preview = dynamic_cast<SheetPreview*>(window.get());
        window->show();
        const auto document = listoran::document::pdfModule().open(
            makeDocument(QStringLiteral("endless.pdf"), 8, 1).toStdString());
        QElapsedTimer clock;
        clock.start();
        preview->showSheets(document->sheets(bookletOf(8)), {}, 0);
        QCOMPARE(shownText(window.get(), "FrontPicture"), QStringLiteral("Готовится…"));

        QTest::keyClick(window.get(), Qt::Key_PageDown);
        QTRY_COMPARE(picturesShown(window.get()), 1);
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!shownImage(window.get(), "FrontPicture").isNull());
        QVERIFY(!shownImage(window.get(), "BackPicture").isNull());

        QTest::keyClick(window.get(), Qt::Key_PageUp);
        QCOMPARE(shownText(window.get(), "FrontPicture"), QStringLiteral("Готовится…"));
        const QString tooSlow = QStringLiteral("не удалось показать за 3 с");
        QTRY_COMPARE_WITH_TIMEOUT(shownText(window.get(), "FrontPicture"), tooSlow, 20000);
        QVERIFY2(clock.elapsed() >= 3000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(picturesShown(window.get()), 0);
        QVERIFY(shownImage(window.get(), "FrontPicture").isNull());
        QVERIFY(!shownImage(window.get(), "BackPicture").isNull());

        const int width = shownImage(window.get(), "BackPicture").width();
        clock.restart();
        window->resize(window->width() + 200, window->height() + 140);
        QTRY_VERIFY(shownImage(window.get(), "BackPicture").width() > width);
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(picturesShown(window.get()), 0);
        QCOMPARE(shownText(window.get(), "FrontPicture"), tooSlow);
    }

    // Through the main window, with the program's own limit: a preview closed while the
    // endless page is drawn gives it up, and the next preview, of another document, shows its
    // sheets long before that page's time would be over.
    void anotherDocumentAfterAnEndlessPage() {
        std::unique_ptr<TForm1> form;
        std::unique_ptr<windowdriver::MainWindowControls> controls;
        QVERIFY(windowdriver::showDocumentWindow(form, controls));
        const auto& c = *controls;
        const auto previewOf = [&](const QString& document, int pages) -> QWidget* {
            form->openDocument(document);
            click(c.RadioButton4);
            click(c.RadioButton2);
            retype(c.SpinEdit2, QString::number(pages));
            click(c.Button2);
            // The main window has the keyboard again once the preview before it has closed.
            QApplication::setActiveWindow(form.get());
            QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
            QWidget* shown = form->findChild<QWidget*>(QStringLiteral("SheetPreview"));
            return shown != nullptr && shown->isVisible() ? shown : nullptr;
        };
        QWidget* shown = previewOf(makeDocument(QStringLiteral("endless-first.pdf"), 8, 1), 8);
        QVERIFY(shown != nullptr);
        QTest::qWait(300);
        QCOMPARE(shownText(shown, "FrontPicture"), QStringLiteral("Готовится…"));
        shown->close();

        QElapsedTimer clock;
        clock.start();
        shown = previewOf(makeDocument(QStringLiteral("after-endless.pdf"), 16), 16);
        QVERIFY(shown != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(picturesShown(shown), 0, 5000);
        QVERIFY(!shownImage(shown, "FrontPicture").isNull());
        QVERIFY(!shownImage(shown, "BackPicture").isNull());
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    // A renderer told to rest gives up the endless page: nothing arrives, not even when its
    // time is over. Asked for again, the page is begun anew; the renderer then goes while it
    // waits for it, and does not wait.
    void theRendererGivesUpAndGoesAtOnce() {
        const auto document = listoran::document::pdfModule().open(
            makeDocument(QStringLiteral("endless-alone.pdf"), 8, 1).toStdString());
        std::vector<int> made;
        auto renderer = std::make_unique<listoran::document::SheetRenderer>(
            [&made](int sheet) { made.push_back(sheet); }, 2s);
        renderer->setSheets(document->sheets(bookletOf(8)), {});
        renderer->setSize({400, 300}, 1);
        renderer->want(0);
        QTest::qWait(500);
        renderer->rest();
        QTest::qWait(2500);
        QVERIFY(made.empty());

        renderer->want(0);
        // Long enough for its PDF to be made and its sides begun, well within its time.
        QTest::qWait(500);
        QElapsedTimer clock;
        clock.start();
        renderer.reset();
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(made.empty());
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    EndlessPageTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    const int status = QTest::qExec(&test, argc, argv);
    // As the program does: the drawings given up above go on until Poppler next asks whether
    // to stop, which may be a minute away, and the static objects they use must not be
    // destroyed under them.
    if (!listoran::document::SheetRenderer::threadsEnded(300ms)) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

#include "endless_page_test.moc"
