// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of the sheets, on the offscreen platform: each side's picture read back page by
// page, the back as printed and as it lies behind the front, blank cells marked, the words a
// screen reader gets, moving through the stack with keys, wheel, buttons and the number field,
// the lists and the layout that the preview follows, and the preview going away mid-render.

#include "document/sheet_preview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWheelEvent>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <vector>

#include "document/pdf_module.h"
#include "document/sheet_preview_text.h"
#include "document/sheet_renderer.h"
#include "sheets/paper_size.h"
#include "tests/support/document_window.h"
#include "tests/support/main_window_controls.h"
#include "tests/support/modal_answers.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window_driver.h"
#include "ui/main_window.h"

using listoran::document::PrintSettings;
using listoran::document::SheetLook;
using listoran::document::SheetPreview;
using windowdriver::click;
using windowdriver::clickLine;
using windowdriver::control;
using windowdriver::filePath;
using windowdriver::retype;

namespace {

// Page k of a barred document is light grey with a black bar across its top, k * kBarStep
// points high: a page's number and which way up it stands can be read off a picture of it.
constexpr int kPageWidth = 595;
constexpr int kPageHeight = 842;
constexpr int kBarStep = 48;

void makeBarredPdf(const std::filesystem::path& path, int pages) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper helper(pdf);
    for (int k = 1; k <= pages; ++k) {
        QPDFObjectHandle page =
            QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 " + std::to_string(kPageWidth) +
                                    " " + std::to_string(kPageHeight) + "] /Resources << >> >>");
        const int bar = k * kBarStep;
        const std::string contents =
            "0.75 g 0 0 " + std::to_string(kPageWidth) + " " + std::to_string(kPageHeight) +
            " re f 0 g 0 " + std::to_string(kPageHeight - bar) + " " + std::to_string(kPageWidth) +
            " " + std::to_string(bar) + " re f\n";
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, contents));
        helper.addPage(page, false);
    }
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

// The page in a column of a picture: its number, "v" after it when it stands upside down, "-"
// for no page (white only), "?" for what no barred page looks like.
QString readColumn(const QImage& image, int x) {
    int pageTop = -1, pageBottom = -1, barTop = -1, barBottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const int grey = qGray(image.pixel(x, y));
        if (grey > 235) continue;
        if (pageTop < 0) pageTop = y;
        pageBottom = y;
        if (grey < 100) {
            if (barTop < 0) barTop = y;
            barBottom = y;
        }
    }
    if (pageTop < 0) return QStringLiteral("-");
    if (barTop < 0) return QStringLiteral("?");
    const double page = pageBottom - pageTop + 1;
    const int number = qRound((barBottom - barTop + 1) / page * kPageHeight / kBarStep);
    const bool upright = barTop - pageTop < pageBottom - barBottom;
    return QString::number(number) + (upright ? QString() : QStringLiteral("v"));
}

// A side of two pages side by side, as a sheet of four pages has them: "16 1".
QString readSide(const QImage& image) {
    if (image.isNull()) return QStringLiteral("(no picture)");
    return readColumn(image, image.width() / 4) + u' ' + readColumn(image, image.width() * 3 / 4);
}

QImage shownImage(const QWidget* picture) {
    return picture->property("shownImage").value<QImage>();
}

// The pixels of the blank cells' marking (bluish, where pages are grey and paper white) in the
// left and the right half of a side as the screen shows it: "left", "right", "both", "none".
QString markedHalves(QWidget* picture) {
    const QImage grabbed = picture->grab().toImage();
    int left = 0, right = 0;
    for (int y = 0; y < grabbed.height(); ++y) {
        for (int x = 0; x < grabbed.width(); ++x) {
            const QRgb p = grabbed.pixel(x, y);
            if (qBlue(p) - qRed(p) < 12) continue;
            (x < grabbed.width() / 2 ? left : right) += 1;
        }
    }
    const int enough = grabbed.width() * grabbed.height() / 200;
    if (left > enough && right > enough) return QStringLiteral("both");
    if (left > enough) return QStringLiteral("left");
    if (right > enough) return QStringLiteral("right");
    return QStringLiteral("none");
}

listoran::Layout layoutOf(int first, int last, int perSheet, bool twoSided) {
    return listoran::layoutOf(listoran::Job{.firstPage = first,
                                            .lastPage = last,
                                            .pagesPerSheet = perSheet,
                                            .twoSided = twoSided,
                                            .padToSheet = twoSided});
}

PrintSettings printOn(const char* printer, double width, double height) {
    PrintSettings print;
    print.printer = printer;
    print.options.paper = {width, height};
    return print;
}

}  // namespace

Q_DECLARE_METATYPE(SheetLook)

class SheetPreviewTest : public QObject {
    Q_OBJECT

private:
    listoran::test::TempDir folder;
    std::unique_ptr<QWidget> window;  // a preview of its own, without the main window
    SheetPreview* preview = nullptr;

    QString makeDocument(const QString& name, int pages) const {
        const QString path = filePath(folder, name);
        makeBarredPdf(path.toStdString(), pages);
        return path;
    }

    // A preview window of its own, showing sheet `sheet` of these pages of a barred document.
    void showAlone(int pages, const listoran::Layout& layout, const SheetLook& look, int sheet,
                   bool asLies = false) {
        window.reset();
        preview = listoran::document::makeSheetPreview(nullptr);
        window.reset(dynamic_cast<QWidget*>(preview));
        control<QCheckBox>(window.get(), "BackAsLies")->setChecked(asLies);
        window->show();
        const auto document = listoran::document::pdfModule().open(
            makeDocument(QStringLiteral("%1.pdf").arg(pages), pages).toStdString());
        preview->showSheets(document->sheets(layout), look, sheet);
    }

    static QStringList textLines(const QWidget* w) {
        return control<QLabel>(w, "SheetText")->text().split(u'\n');
    }
    static int picturesShown(const QWidget* w) { return w->property("picturesShown").toInt(); }
    static QWidget* front(const QWidget* w) { return control<QWidget>(w, "FrontPicture"); }
    static QWidget* back(const QWidget* w) { return control<QWidget>(w, "BackPicture"); }

private slots:
    void initTestCase() {
        // The switch's choice goes into the program's settings: this run's own.
        const std::filesystem::path settings = folder.path() / "config";
        std::filesystem::create_directories(settings);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.c_str()));
    }

    void cleanup() {
        window.reset();
        preview = nullptr;
    }

    // The pictures given up here (a preview gone mid-render) stop when Poppler next asks,
    // which on these pages is at once: none outlives the test's objects.
    void cleanupTestCase() {
        QVERIFY(listoran::document::SheetRenderer::threadsEnded(std::chrono::seconds(10)));
    }

    // How the back is shown is the user's choice for the next preview too, in this run and the
    // next: it is kept in the program's settings.
    void theBacksLookIsKept() {
        for (const bool asLies : {true, false}) {
            showAlone(16, layoutOf(1, 16, 4, true), {}, 0, !asLies);
            control<QCheckBox>(window.get(), "BackAsLies")->setChecked(asLies);
            window.reset();
            window.reset(dynamic_cast<QWidget*>(listoran::document::makeSheetPreview(nullptr)));
            QCOMPARE(control<QCheckBox>(window.get(), "BackAsLies")->isChecked(), asLies);
            QCOMPARE(QSettings(QSettings::NativeFormat, QSettings::UserScope,
                               QStringLiteral("listoran"), QStringLiteral("listoran"))
                         .value(QStringLiteral("preview/backAsLies"))
                         .toBool(),
                     asLies);
        }
    }

    // Sheet 1 of a 16-page booklet has 16 and 1 on its front, 2 and 15 on its back. Behind the
    // front, seen through the paper, page 2 lies behind page 1 whichever way the printer gets
    // the back.
    void eachSideShowsItsPages_data() {
        QTest::addColumn<bool>("turnBacks");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<bool>("asLies");
        QTest::addColumn<QString>("frontPages");
        QTest::addColumn<QString>("backPages");
        QTest::newRow("first, as printed") << false << 0 << false << "16 1"
                                           << "2 15";
        QTest::newRow("first, as it lies") << false << 0 << true << "16 1"
                                           << "15 2";
        QTest::newRow("turned back, as printed") << true << 0 << false << "16 1"
                                                 << "15v 2v";
        QTest::newRow("turned back, as it lies") << true << 0 << true << "16 1"
                                                 << "15 2";
        QTest::newRow("last, as printed") << false << 3 << false << "10 7"
                                          << "8 9";
        QTest::newRow("last, as it lies") << false << 3 << true << "10 7"
                                          << "9 8";
    }
    void eachSideShowsItsPages() {
        QFETCH(bool, turnBacks);
        QFETCH(int, sheet);
        QFETCH(bool, asLies);
        QFETCH(QString, frontPages);
        QFETCH(QString, backPages);
        SheetLook look;
        if (turnBacks) {
            look.print = printOn("test", listoran::sheets::kPaperA4.width,
                                 listoran::sheets::kPaperA4.height);
            look.print->options.turnBacks = true;
        }
        showAlone(16, layoutOf(1, 16, 4, true), look, sheet, asLies);
        QTRY_COMPARE(picturesShown(window.get()), sheet);
        QCOMPARE(readSide(shownImage(front(window.get()))), frontPages);
        QCOMPARE(readSide(shownImage(back(window.get()))), backPages);

        // The switch turns the back over in place, and says how it shows it.
        auto* asLiesBox = control<QCheckBox>(window.get(), "BackAsLies");
        const QString hint = control<QLabel>(window.get(), "BackHint")->text();
        const QImage before = shownImage(back(window.get()));
        asLiesBox->toggle();
        QCOMPARE(picturesShown(window.get()), sheet);
        QVERIFY(shownImage(back(window.get())) != before);
        QVERIFY(control<QLabel>(window.get(), "BackHint")->text() != hint);
        asLiesBox->toggle();
        QCOMPARE(shownImage(back(window.get())), before);
    }

    // Pages 15 and 16 of a 14-page document are blank cells: marked where they stand, on the
    // back as printed and as it lies, and read as «пусто».
    void blankCellsAreMarked() {
        showAlone(14, layoutOf(1, 16, 4, true), {}, 0);
        QTRY_COMPARE(picturesShown(window.get()), 0);
        QCOMPARE(readSide(shownImage(front(window.get()))), QStringLiteral("- 1"));
        QCOMPARE(readSide(shownImage(back(window.get()))), QStringLiteral("2 -"));
        QCOMPARE(markedHalves(front(window.get())), QStringLiteral("left"));
        QCOMPARE(markedHalves(back(window.get())), QStringLiteral("right"));
        QCOMPARE(textLines(window.get()).mid(1),
                 QStringList({"Лицевая сторона: пусто, 1", "Оборотная сторона: 2, пусто"}));

        control<QCheckBox>(window.get(), "BackAsLies")->setChecked(true);
        QCOMPARE(readSide(shownImage(back(window.get()))), QStringLiteral("- 2"));
        QCOMPARE(markedHalves(back(window.get())), QStringLiteral("left"));
        QCOMPARE(markedHalves(front(window.get())), QStringLiteral("left"));
    }

    // A one-sided sheet has no back to show; the last sheet of a two-sided job whose pages end
    // on its front shows a blank back and says why.
    void sheetsWithoutABack_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("twoSided");
        QTest::addColumn<bool>("backPicture");
        QTest::addColumn<QString>("said");
        QTest::newRow("one-sided") << 8 << false << false << "Печать односторонняя";
        QTest::newRow("pages end on the front") << 10 << true << true << "нет оборотной стороны";
    }
    void sheetsWithoutABack() {
        QFETCH(int, pages);
        QFETCH(bool, twoSided);
        QFETCH(bool, backPicture);
        QFETCH(QString, said);
        const listoran::Layout layout = listoran::layoutOf(listoran::Job{
            .firstPage = 1, .lastPage = pages, .pagesPerSheet = 4, .twoSided = twoSided});
        const int last = layout.sheetCount() - 1;
        QVERIFY(!layout.hasBack(last));
        showAlone(pages, layout, {}, last);
        QTRY_COMPARE(picturesShown(window.get()), last);
        QCOMPARE(!shownImage(back(window.get())).isNull(), backPicture);
        if (backPicture) QCOMPARE(readSide(shownImage(back(window.get()))), QStringLiteral("- -"));
        // In the back's place, or in the note under its blank picture.
        const QString backSays = back(window.get())->property("shownText").toString() + u'\n' +
                                 control<QLabel>(window.get(), "BackNote")->text();
        QVERIFY2(backSays.contains(said), qPrintable(backSays));
        QVERIFY(textLines(window.get()).last().startsWith(QStringLiteral("Лицевая сторона: ")));
    }

    // The sheet's words are there at once, while its pictures are made, and stay when they
    // come: a last sheet's cells after its last page read «пусто».
    void theTextComesBeforeThePictures() {
        showAlone(11,
                  listoran::layoutOf(listoran::Job{
                      .firstPage = 1, .lastPage = 11, .pagesPerSheet = 4, .twoSided = false}),
                  {}, 2);
        const QStringList expected = {"Лист 3 из 3 · страницы 1–11",
                                      "Лицевая сторона: 9, 10, 11, пусто"};
        QCOMPARE(picturesShown(window.get()), -1);
        QCOMPARE(front(window.get())->property("shownText").toString(),
                 QStringLiteral("Готовится…"));
        QCOMPARE(textLines(window.get()), expected);
        QTRY_COMPARE(picturesShown(window.get()), 2);
        QCOMPARE(textLines(window.get()), expected);

        // Pages past the document's end are blank from the first.
        showAlone(14,
                  listoran::layoutOf(listoran::Job{
                      .firstPage = 1, .lastPage = 16, .pagesPerSheet = 4, .twoSided = true}),
                  {}, 0);
        const QStringList padded = {"Лист 1 из 4 · страницы 1–16", "Лицевая сторона: пусто, 1",
                                    "Оборотная сторона: 2, пусто"};
        QCOMPARE(picturesShown(window.get()), -1);
        QCOMPARE(textLines(window.get()), padded);
        QTRY_COMPARE(picturesShown(window.get()), 0);
        QCOMPARE(textLines(window.get()), padded);
    }

    // The preview goes while its worker is making a sheet: the worker stops with it.
    void goingAwayWhileASheetIsMade() {
        for (int sheet = 0; sheet < 4; ++sheet) {
            showAlone(16, layoutOf(1, 16, 4, true), {}, sheet);
            QCOMPARE(picturesShown(window.get()), -1);
            window.reset();
        }
    }

    // A document written over on disk after it was opened: the preview says so in its window.
    void aSheetThatCannotBeMadeSaysWhy() {
        const QString path = makeDocument(QStringLiteral("changed.pdf"), 8);
        const auto document = listoran::document::pdfModule().open(path.toStdString());
        std::shared_ptr<const listoran::document::Sheets> sheets =
            document->sheets(layoutOf(1, 8, 4, true));
        makeBarredPdf(path.toStdString(), 9);
        preview = listoran::document::makeSheetPreview(nullptr);
        window.reset(dynamic_cast<QWidget*>(preview));
        window->show();
        windowdriver::ModalAnswers answers;
        preview->showSheets(sheets, {}, 0);
        auto* error = control<QLabel>(window.get(), "PreviewError");
        QTRY_VERIFY(error->isVisible());
        QVERIFY2(error->text().contains(QStringLiteral("изменился на диске")),
                 qPrintable(error->text()));
        QCOMPARE(picturesShown(window.get()), -1);
        QCOMPARE(textLines(window.get()).first(), QStringLiteral("Лист 1 из 2 · страницы 1–8"));
        QVERIFY(answers.seen().empty());
    }

    // Pictures are made to fit the panes as they stand once a resize settles; until then the
    // sheet's pictures stay on show.
    void aResizeRendersAnew() {
        showAlone(16, layoutOf(1, 16, 4, true), {}, 0);
        QWidget* picture = front(window.get());
        const auto fits = [picture] {
            const QSize size = shownImage(picture).size();
            return !size.isEmpty() && size.width() <= picture->width() &&
                   size.height() <= picture->height() &&
                   (size.width() >= picture->width() - 12 ||
                    size.height() >= picture->height() - 12);
        };
        window->resize(600, 420);
        QTRY_VERIFY(fits());
        const int small = shownImage(picture).width();
        window->resize(1200, 840);
        QCOMPARE(picturesShown(window.get()), 0);
        QTRY_VERIFY(fits());
        QVERIFY2(
            shownImage(picture).width() > small * 3 / 2,
            qPrintable(QStringLiteral("%1 then %2").arg(small).arg(shownImage(picture).width())));
        QCOMPARE(picturesShown(window.get()), 0);
        QCOMPARE(readSide(shownImage(picture)), QStringLiteral("16 1"));
    }

    void theLookSaysWhatTheSheetsAreMadeAs_data() {
        QTest::addColumn<SheetLook>("look");
        QTest::addColumn<bool>("twoSided");
        QTest::addColumn<QString>("said");
        const double mm = listoran::sheets::kPointsPerMm;
        PrintSettings turned = printOn("Kitchen", 210 * mm, 297 * mm);
        turned.options.margin = 5 * mm;
        turned.options.turnBacks = true;
        QTest::newRow("print, turned backs")
            << SheetLook{turned, {}} << true
            << "Как при печати на принтер «Kitchen»: A4 (210 × 297 мм), поля 5 мм, оборотные "
               "стороны повёрнуты на 180°";
        QTest::newRow("one-sided has no backs to turn")
            << SheetLook{turned, {}} << false
            << "Как при печати на принтер «Kitchen»: A4 (210 × 297 мм), поля 5 мм";
        PrintSettings duplex = printOn("Office\nB", 612, 792);
        duplex.options.duplex = true;
        duplex.options.turnBacks = true;
        duplex.options.margin = 4.2 * mm;
        QTest::newRow("duplex, a name with a line break")
            << SheetLook{duplex, {}} << true
            << "Как при печати на принтер «Office?B»: Letter (8,5 × 11 дюймов), поля 4,2 мм, "
               "обе стороны за один проход";
        QTest::newRow("a paper of its own size, on its side, without margin")
            << SheetLook{printOn("P", 150 * mm, 100 * mm), {}} << true
            << "Как при печати на принтер «P»: 150 × 100 мм, без полей";
        QTest::newRow("A5 on its side") << SheetLook{printOn("P", 210 * mm, 148 * mm), {}} << true
                                        << "Как при печати на принтер «P»: A5 (148 × 210 мм), "
                                           "без полей";
    }
    void theLookSaysWhatTheSheetsAreMadeAs() {
        QFETCH(SheetLook, look);
        QFETCH(bool, twoSided);
        QFETCH(QString, said);
        QCOMPARE(listoran::document::lookText(look, twoSided), said);
    }

    void aSaveIsMadeOnTheLocalesPaper() {
        qputenv("LC_ALL", "ru_RU.UTF-8");
        const QString said = listoran::document::lookText({}, true);
        qunsetenv("LC_ALL");
        QCOMPARE(said, QStringLiteral("Как при сохранении в PDF: A4 (210 × 297 мм), без полей"));
    }

    // Through the main window: its key opens the preview, which then moves with the keys
    // whatever has the focus, the wheel, its buttons and number field, and follows the lists,
    // a new build and the document's closing.
    void movingThroughTheStack() {
        std::unique_ptr<TForm1> form;
        std::unique_ptr<windowdriver::MainWindowControls> controls;
        QVERIFY(windowdriver::showDocumentWindow(form, controls));
        const auto& c = *controls;
        form->openDocument(makeDocument(QStringLiteral("booklet.pdf"), 16));
        click(c.RadioButton4);
        click(c.RadioButton2);
        retype(c.SpinEdit2, QStringLiteral("16"));
        click(c.Button2);
        QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QWidget* shown = form->findChild<QWidget*>(QStringLiteral("SheetPreview"));
        QVERIFY(shown != nullptr && shown->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(shown));

        auto* number = control<QSpinBox>(shown, "SheetNumber");
        auto* next = control<QPushButton>(shown, "NextSheet");
        auto* previous = control<QPushButton>(shown, "PreviousSheet");
        auto* asLies = control<QCheckBox>(shown, "BackAsLies");
        const auto key = [](QWidget* focus, Qt::Key k) {
            focus->setFocus();
            QTest::keyClick(focus, k);
        };
        const auto wheel = [](QWidget* over, int notches) {
            const QPointF at = QRectF(over->rect()).center();
            QWheelEvent event(at, over->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(over, &event);
        };
        struct Step {
            const char* what;
            std::function<void()> act;
            int sheet;
        };
        const std::vector<Step> steps = {
            {"Page Down", [&] { QTest::keyClick(shown, Qt::Key_PageDown); }, 1},
            {"End on a button", [&] { key(next, Qt::Key_End); }, 3},
            {"Page Up on the switch", [&] { key(asLies, Qt::Key_PageUp); }, 2},
            {"Home in the number field", [&] { key(number, Qt::Key_Home); }, 0},
            {"the wheel down", [&] { wheel(front(shown), -1); }, 1},
            {"the wheel up", [&] { wheel(back(shown), 1); }, 0},
            {"next", [&] { click(next); }, 1},
            {"previous", [&] { click(previous); }, 0},
            {"a number typed",
             [&] {
                 click(number);
                 QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClicks(number, QStringLiteral("3"));
             },
             2},
            {"the number field's own arrow", [&] { key(number, Qt::Key_Up); }, 3},
            {"Page Up in the number field", [&] { key(number, Qt::Key_PageUp); }, 2},
            {"a front line", [&] { clickLine(c.ListBox1, 1); }, 1},
            {"a back line", [&] { clickLine(c.ListBox2, 0); }, 3},
        };
        const QStringList fronts = {"16 1", "14 3", "12 5", "10 7"};
        QTRY_COMPARE(picturesShown(shown), 0);
        QCOMPARE(textLines(shown),
                 QStringList({"Лист 1 из 4 · страницы 1–16", "Лицевая сторона: 16, 1",
                              "Оборотная сторона: 2, 15"}));
        for (const Step& step : steps) {
            step.act();
            const QString at = QString::fromLatin1(step.what);
            QCOMPARE(textLines(shown).first() + u' ' + at,
                     QStringLiteral("Лист %1 из 4 · страницы 1–16 ").arg(step.sheet + 1) + at);
            QTRY_COMPARE(picturesShown(shown), step.sheet);
            QCOMPARE(readSide(shownImage(front(shown))), fronts[step.sheet]);
        }
        QCOMPARE(textLines(shown).last(), QStringLiteral("Оборотная сторона: 8, 9"));

        // A field changed empties the lists; a new build shows its own sheets.
        retype(c.SpinEdit2, QStringLiteral("8"));
        QCOMPARE(textLines(shown), QStringList({"Листов нет: сформируйте списки страниц."}));
        QVERIFY(!number->isEnabled());
        QTest::keyClick(shown, Qt::Key_PageDown);
        QCOMPARE(picturesShown(shown), -1);
        click(c.Button2);
        QCOMPARE(textLines(shown).first(), QStringLiteral("Лист 1 из 2 · страницы 1–8"));
        QTRY_COMPARE(picturesShown(shown), 0);
        QCOMPARE(readSide(shownImage(front(shown))), QStringLiteral("8 1"));
        QTest::keyClick(shown, Qt::Key_End);
        QTRY_COMPARE(picturesShown(shown), 1);
        QCOMPARE(readSide(shownImage(front(shown))), QStringLiteral("6 3"));

        form->CloseDocumentClick();
        QCOMPARE(textLines(shown), QStringList({"Листов нет: сформируйте списки страниц."}));
        QCOMPARE(picturesShown(shown), -1);
    }
};

QTEST_MAIN(SheetPreviewTest)
#include "sheet_preview_test.moc"
