// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of the sheets on a large document, through the real main window on the
// offscreen platform.
//
// The document: 1000 A4 pages, each a scanned-looking page (a 1240 x 1753 JPEG, A4 at 150 dpi,
// of a gradient under fine noise, about 200 KB and different on every page) with its number
// over it; about 200 MB, made once in the build folder and reused. The window opens it and
// builds its two-sided lists at 4 pages per sheet (250 sheets). Then:
//
//   first sheet      «Просмотр листов…» triggered until the window's "picturesShown" is 0,
//                    the preview closed and left alone for a second between runs
//   Page Down        a Page Down key on the preview window until "picturesShown" is the next
//                    sheet: pressed as soon as the sheet before is on show, and pressed after
//                    the window has been left alone for a second (its neighbour made by then,
//                    where the window makes neighbours ahead)
//   memory           the process's resident set after the first sheet and after moving
//                    through 50 sheets
//
// A window that does not move on Page Down is moved with its sheet number field instead, and
// the report says so. Then the parts of one sheet's preview on their own, for the first sheet
// and a middle one: making its two-page PDF (Sheets::previewSheet), and Poppler rendering its
// two pages at 900 x 640 pixels a side and at twice that. The PDFs of those two sheets are
// left beside the document, to render with other tools.
//
// Medians; the figures are a report against the goals (first sheet under 300 ms, next sheet
// under 100 ms), not a pass or fail.
//
//   listoran-bench-preview [RUNS]     (7 by default: runs of the first sheet and the renders)

#include <poppler-qt6.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QSpinBox>
#include <QThread>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_documents.h"
#include "desktop/application_title.h"
#include "document/document_module.h"
#include "document/pdf_module.h"
#include "engine/core/layout.h"
#include "tests/support/main_window_controls.h"
#include "tests/support/window_driver.h"
#include "ui/error_report.h"
#include "ui/main_window.h"

namespace {

namespace fs = std::filesystem;
using namespace listoran::bench;

constexpr int kPages = 1000;
constexpr int kDefaultRuns = 7;
constexpr int kMoves = 50;  // sheets moved through, half of them at once, half after a rest
constexpr double kFirstGoalMs = 300;
constexpr double kNextGoalMs = 100;
constexpr int kSideWidth = 900;  // the preview's picture of one side, in pixels
constexpr int kSideHeight = 640;

// --- The document ----------------------------------------------------------------------------

// A page as a 150 dpi scan: a gradient under noise of +-8 levels, which JPEG at quality 75
// keeps at about 200 KB. The noise comes from the page's number, so no two pages are alike.
QByteArray scannedPage(int page) {
    constexpr int kWidth = 1240;
    constexpr int kHeight = 1753;
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    std::mt19937 noise(static_cast<std::mt19937::result_type>(page));
    for (int y = 0; y < kHeight; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const int n = static_cast<int>(noise() % 17) - 8;
            line[3 * x] = static_cast<uchar>(std::clamp(x * 255 / kWidth + n, 0, 255));
            line[3 * x + 1] = static_cast<uchar>(std::clamp(y * 255 / kHeight + n, 0, 255));
            line[3 * x + 2] = static_cast<uchar>(std::clamp(128 + n + page % 64, 0, 255));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 75)) throw std::runtime_error("Qt cannot write JPEG");
    return jpeg;
}

void makeScannedDocument(const fs::path& path, int count) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle font = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>"));
    QPDFPageDocumentHelper pages(pdf);
    for (int k = 1; k <= count; ++k) {
        const QByteArray jpeg = scannedPage(k);
        QPDFObjectHandle image = QPDFObjectHandle::newStream(
            &pdf, std::string(jpeg.constData(), static_cast<std::size_t>(jpeg.size())));
        image.replaceDict(QPDFObjectHandle::parse(
            "<< /Type /XObject /Subtype /Image /Width 1240 /Height 1753 /ColorSpace /DeviceRGB "
            "/BitsPerComponent 8 /Filter /DCTDecode >>"));
        pages.addPage(imagePage(pdf, font, image,
                                "q 595 0 0 842 0 0 cm /Im1 Do Q\nBT /F1 96 Tf 72 680 Td (" +
                                    std::to_string(k) + ") Tj ET\n"),
                      false);
        if (k % 100 == 0) std::fprintf(stderr, "  %d pages\n", k);
    }
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

// A4 pages with their number on a line of text each, sharing one font.
void makeTextDocument(const fs::path& path, int count) {
    makeTextPages(path, count,
                  [](int k) { return "BT /F1 24 Tf 72 770 Td (" + std::to_string(k) + ") Tj ET"; });
}

// A document in the build folder, made by `make` when it is not there yet.
fs::path document(const std::string& name, const std::function<void(const fs::path&)>& make) {
    const fs::path path = fs::path(LISTORAN_BENCH_DATA_DIR) / name;
    if (fs::exists(path)) return path;
    std::fprintf(stderr, "making %s (once)\n", path.c_str());
    const fs::path partial = fs::path(path).concat(".part");
    make(partial);
    fs::rename(partial, path);
    return path;
}

// --- Measuring -------------------------------------------------------------------------------

double maximum(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

double msSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// A line of /proc/self/status, in MB: "VmRSS" the resident set now, "VmHWM" its peak.
double statusMb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ':';
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
    }
    throw std::runtime_error("no " + prefix + " in /proc/self/status");
}

// Runs the event loop until `done`, for at most 60 s; raises when that runs out.
void waitFor(const std::function<bool()>& done, const char* what) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 60000) throw std::runtime_error(std::string("timed out: ") + what);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Leaves the window alone for a while, its events answered.
void rest(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

struct Row {
    std::string what;
    double medianMs;
    double maxMs;
    int runs;
    double goalMs;  // 0: none
};

std::string rowText(const Row& r) {
    char text[256];
    std::snprintf(text, sizeof text, "| %s | %.1f ms | %.1f ms | %d | %s |", r.what.c_str(),
                  r.medianMs, r.maxMs, r.runs,
                  r.goalMs > 0 ? (r.medianMs < r.goalMs ? "met" : "MISSED") : "");
    return text;
}

// --- The window ------------------------------------------------------------------------------

class PreviewBench {
public:
    PreviewBench(const fs::path& path, int pages) : m_path(path), m_pages(pages) {
        m_form = std::make_unique<TForm1>();
        m_form->useDocumentModule(&listoran::document::pdfModule());
        m_controls = std::make_unique<windowdriver::MainWindowControls>(m_form.get());
        m_form->show();
        QApplication::setActiveWindow(m_form.get());
        if (!QTest::qWaitForWindowActive(m_form.get())) {
            throw std::runtime_error("the main window did not become active");
        }
    }

    // Opens the document and builds its lists: two-sided, 4 pages per sheet, all its pages.
    void build() {
        QElapsedTimer timer;
        timer.start();
        m_form->openDocument(QString::fromStdString(m_path.string()));
        m_openMs = msSince(timer);
        const windowdriver::MainWindowControls& c = *m_controls;
        windowdriver::click(c.RadioButton4);
        windowdriver::click(c.RadioButton2);
        windowdriver::retype(c.SpinEdit1, QStringLiteral("1"));
        windowdriver::retype(c.SpinEdit2, QString::number(m_pages));
        windowdriver::click(c.Button2);
        if (windowdriver::lineCount(c.ListBox1) != m_pages / 4) {
            throw std::runtime_error("the window did not build the sheets of every page");
        }
    }

    double openMs() const { return m_openMs; }

    // «Просмотр листов…» until the first sheet's pictures are on show; the preview is closed
    // first, so every run opens it anew, and left alone for a second, so that what it was
    // still making for the run before (the neighbours of its sheet) is done.
    double firstSheet() {
        if (QWidget* shown = window()) {
            shown->close();
            rest(1000);
        }
        QAction* command = windowdriver::control<QAction>(m_form.get(), "PreviewSheetsAction");
        if (!command->isEnabled()) throw std::runtime_error("«Просмотр листов…» is disabled");
        QElapsedTimer timer;
        timer.start();
        command->trigger();
        waitFor([this] { return shownSheet() == 0; }, "the first sheet");
        const double ms = msSince(timer);
        QApplication::setActiveWindow(window());
        return ms;
    }

    // Moves to the next sheet until its pictures are on show.
    double nextSheet() {
        const int next = shownSheet() + 1;
        QElapsedTimer timer;
        timer.start();
        if (m_keys) {
            QTest::keyClick(window()->windowHandle(), Qt::Key_PageDown);
        } else {
            windowdriver::control<QSpinBox>(window(), "SheetNumber")->stepUp();
        }
        waitFor([&] { return shownSheet() == next; }, "the next sheet");
        return msSince(timer);
    }

    // Whether Page Down moves the preview; tried once, from the first sheet, and then back.
    void tryKeys() {
        const int from = shownSheet();
        QTest::keyClick(window()->windowHandle(), Qt::Key_PageDown);
        QElapsedTimer timer;
        timer.start();
        while (shownSheet() != from + 1 && timer.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        m_keys = shownSheet() == from + 1;
        if (m_keys) {
            QTest::keyClick(window()->windowHandle(), Qt::Key_PageUp);
            waitFor([&] { return shownSheet() == from; }, "the sheet before");
        } else {
            std::fprintf(stderr, "the preview does not move on Page Down\n");
        }
    }
    bool movesOnKeys() const { return m_keys; }

private:
    QWidget* window() const { return m_form->findChild<QWidget*>(QStringLiteral("SheetPreview")); }
    int shownSheet() const {
        QWidget* w = window();
        if (w == nullptr) return -1;
        const QVariant shown = w->property("picturesShown");
        return shown.isValid() ? shown.toInt() : -1;
    }

    fs::path m_path;
    int m_pages;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<windowdriver::MainWindowControls> m_controls;
    double m_openMs = 0;
    bool m_keys = true;
};

// --- One sheet's parts -----------------------------------------------------------------------

struct SheetParts {
    double pdfMs = 0;       // Sheets::previewSheet
    double renderMs = 0;    // both pages at 900 x 640 a side
    double render2xMs = 0;  // at twice that
    std::size_t pdfBytes = 0;
};

// Both pages of a sheet's PDF rendered by Poppler to fit a box of width x height pixels a
// side, from the bytes as the preview has them.
void renderBoth(const std::string& pdf, int width, int height) {
    const QByteArray bytes(pdf.data(), static_cast<qsizetype>(pdf.size()));
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document) throw std::runtime_error("Poppler cannot read the sheet");
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    for (int p = 0; p < document->numPages(); ++p) {
        std::unique_ptr<Poppler::Page> page = document->page(p);
        const QSizeF points = page->pageSizeF();
        const double dpi = 72.0 * std::min(width / points.width(), height / points.height());
        const QImage image = page->renderToImage(dpi, dpi);
        if (image.isNull()) throw std::runtime_error("Poppler did not render the sheet");
    }
}

SheetParts sheetParts(const listoran::document::Sheets& sheets, int sheet, int runs,
                      const fs::path& keep) {
    const listoran::document::SheetLook look;
    std::vector<double> pdfMs, renderMs, render2xMs;
    std::string pdf;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        pdf = sheets.previewSheet(sheet, look).pdf;
        pdfMs.push_back(msSince(timer));
        timer.start();
        renderBoth(pdf, kSideWidth, kSideHeight);
        renderMs.push_back(msSince(timer));
        timer.start();
        renderBoth(pdf, 2 * kSideWidth, 2 * kSideHeight);
        render2xMs.push_back(msSince(timer));
    }
    std::ofstream(keep, std::ios::binary) << pdf;
    return {median(pdfMs), median(renderMs), median(render2xMs), pdf.size()};
}

// One sheet's PDF, the middle one, on `pages` text pages: median ms of `runs`.
double middleSheetPdfMs(int pages, int runs) {
    const fs::path path = document("preview-" + std::to_string(pages) + "-text-pages.pdf",
                                   [pages](const fs::path& p) { makeTextDocument(p, pages); });
    const std::unique_ptr<listoran::document::Document> opened =
        listoran::document::pdfModule().open(path.string());
    const std::unique_ptr<listoran::document::Sheets> sheets = opened->sheets(listoran::layoutOf(
        {.firstPage = 1, .lastPage = pages, .pagesPerSheet = 4, .twoSided = true}));
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        sheets->previewSheet(sheets->sheetCount() / 2, {});
        ms.push_back(msSince(timer));
    }
    return median(ms);
}

int runBenchmark(int runs) {
    const fs::path small = document("preview-16-scanned-pages.pdf",
                                    [](const fs::path& p) { makeScannedDocument(p, 16); });
    const fs::path path = document("preview-1000-scanned-pages.pdf",
                                   [](const fs::path& p) { makeScannedDocument(p, kPages); });
    const double documentMb = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
    std::vector<Row> rows;

    // A small document first, so that its first preview is the process's first.
    double smallFirstEver = 0;
    {
        PreviewBench bench(small, 16);
        bench.build();
        std::vector<double> first;
        for (int run = 0; run <= runs; ++run) first.push_back(bench.firstSheet());
        smallFirstEver = first.front();
        first.erase(first.begin());
        rows.push_back({"16 pages: «Просмотр листов…» to the first sheet's pictures", median(first),
                        maximum(first), runs, 1000});
    }

    PreviewBench bench(path, kPages);
    bench.build();

    // The first sheet: the first run opens the preview for the first time on this window.
    std::vector<double> first;
    for (int run = 0; run <= runs; ++run) first.push_back(bench.firstSheet());
    const double firstEver = first.front();
    first.erase(first.begin());
    rows.push_back({"«Просмотр листов…» to the first sheet's pictures", median(first),
                    maximum(first), runs, kFirstGoalMs});
    const double rssFirst = statusMb("VmRSS");

    bench.tryKeys();
    const char* how = bench.movesOnKeys() ? "Page Down" : "sheet number field";
    std::vector<double> atOnce, rested;
    for (int move = 0; move < kMoves / 2; ++move) atOnce.push_back(bench.nextSheet());
    for (int move = 0; move < kMoves / 2; ++move) {
        rest(1000);
        rested.push_back(bench.nextSheet());
    }
    rows.push_back({std::string(how) + " to the next sheet, pressed at once", median(atOnce),
                    maximum(atOnce), kMoves / 2, kNextGoalMs});
    rows.push_back({std::string(how) + " to the next sheet, after 1 s at rest", median(rested),
                    maximum(rested), kMoves / 2, kNextGoalMs});
    const double rssMoved = statusMb("VmRSS");
    const double rssPeak = statusMb("VmHWM");

    // The parts of one sheet, on sheets of their own over a document of their own.
    listoran::document::Module& module = listoran::document::pdfModule();
    const std::unique_ptr<listoran::document::Document> opened = module.open(path.string());
    const std::unique_ptr<listoran::document::Sheets> sheets = opened->sheets(listoran::layoutOf(
        {.firstPage = 1, .lastPage = kPages, .pagesPerSheet = 4, .twoSided = true}));
    const fs::path folder = path.parent_path();
    const int middle = sheets->sheetCount() / 2;
    const SheetParts firstParts = sheetParts(*sheets, 0, runs, folder / "preview-sheet-first.pdf");
    const SheetParts middleParts =
        sheetParts(*sheets, middle, runs, folder / "preview-sheet-middle.pdf");
    for (const auto& [name, parts] :
         {std::pair{"first", firstParts}, std::pair{"middle", middleParts}}) {
        const std::string sheet = std::string(name) + " sheet: ";
        rows.push_back({sheet + "its PDF (previewSheet)", parts.pdfMs, parts.pdfMs, runs, 0});
        rows.push_back(
            {sheet + "Poppler, both sides at 900x640", parts.renderMs, parts.renderMs, runs, 0});
        rows.push_back({sheet + "Poppler, both sides at 1800x1280", parts.render2xMs,
                        parts.render2xMs, runs, 0});
    }
    // Whether one sheet's PDF costs more in a longer document.
    for (const int pages : {1000, 10000, 100000}) {
        const double ms = middleSheetPdfMs(pages, runs);
        rows.push_back(
            {"middle sheet's PDF of " + std::to_string(pages) + " text pages", ms, ms, runs, 0});
    }

    std::printf(
        "\nThe preview of the sheets on %d scanned pages (%.0f MB), two-sided, 4 per sheet "
        "(250 sheets), through the main window on the %s platform. Opening the document took "
        "%.0f ms. The first preview in the process (16 pages): %.1f ms; the first on the large "
        "document's window: %.1f ms.\n\n",
        kPages, documentMb, qPrintable(QGuiApplication::platformName()), bench.openMs(),
        smallFirstEver, firstEver);
    std::printf("| what | median | max | runs | goal |\n|---|---|---|---|---|\n");
    for (const Row& r : rows) std::printf("%s\n", rowText(r).c_str());
    std::printf(
        "\nThe sheet PDFs: first %.0f KB, middle %.0f KB (the parts' max is their median).\n"
        "Resident memory: %.1f MB after the first sheet, %.1f MB after moving through %d "
        "sheets (%+.1f MB); peak %.1f MB.\n",
        static_cast<double>(firstParts.pdfBytes) / 1024.0,
        static_cast<double>(middleParts.pdfBytes) / 1024.0, rssFirst, rssMoved, kMoves,
        rssMoved - rssFirst, rssPeak);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Runs without a display; a platform named by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
        qputenv("QT_LOGGING_RULES", "default.warning=false");
    }
    QApplication app(argc, argv);
    errorreport::setApplicationTitle(listoran::applicationTitle());
    return listoran::bench::runWithCount(argc, argv, "RUNS", kDefaultRuns, runBenchmark);
}
