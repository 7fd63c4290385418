// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the backs by hand, as the window shows it: the move of the stack for each layout and
// binding, its words and its picture, the dialog that shows them, the printer test's question,
// and the test's two sheets read back with Poppler.
//
// With LISTORAN_PICTURES_DIR set to a folder, the pictures and dialogs are also saved there as
// PNG files and the sheets as PDF files, to be looked at.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <fstream>
#include <optional>

#include "document/printer_check_question.h"
#include "document/printer_check_sheets.h"
#include "document/stack_move.h"
#include "tests/support/modal_answers.h"
#include "tests/support/numbered_pdf.h"
#include "tests/support/temp_dir.h"

using listoran::document::StackMove;
using listoran::document::StackMovePicture;
using listoran::sheets::Binding;
using listoran::sheets::JobSides;
using listoran::sheets::ManualDuplex;
using listoran::sheets::TestAnswer;
using windowdriver::ModalAnswers;

Q_DECLARE_METATYPE(Binding)
Q_DECLARE_METATYPE(JobSides)
Q_DECLARE_METATYPE(TestAnswer)
Q_DECLARE_METATYPE(std::optional<TestAnswer>)

namespace {

constexpr JobSides kLong = JobSides::TwoSidedLongEdge;
constexpr JobSides kShort = JobSides::TwoSidedShortEdge;

// Keeps a picture to look at, when asked to (see above).
void keep(const QPixmap& pixmap, const QString& name) {
    const QString folder = qEnvironmentVariable("LISTORAN_PICTURES_DIR");
    if (!folder.isEmpty()) pixmap.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void keep(const std::string& pdf, const QString& name) {
    const QString folder = qEnvironmentVariable("LISTORAN_PICTURES_DIR");
    if (folder.isEmpty()) return;
    QFile file(QDir(folder).filePath(name + QStringLiteral(".pdf")));
    if (file.open(QIODevice::WriteOnly)) file.write(pdf.data(), qint64(pdf.size()));
}

QImage pictureOf(const StackMove& move, QSize size, const QPalette& palette = {}) {
    StackMovePicture picture(move);
    if (palette != QPalette()) picture.setPalette(palette);
    picture.resize(size);
    return picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A name for a kept file from the current row: "8 top" gives "8-top".
QString rowName(const QString& prefix) {
    return prefix + QLatin1Char('-') +
           QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
}

// The box of the pixels that differ from the top left one, which is background.
QRect drawnBox(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

bool hasColour(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour) return true;
        }
    }
    return false;
}

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x22, 0x25));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Base, QColor(0x30, 0x33, 0x38));
    dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3d, 0x42));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    return dark;
}

// A key pressed where the dialog's focus is, once it has it (a loaded machine activates a
// window late). Returns the name of the widget that had the focus.
QString pressKey(QWidget* dialog, Qt::Key key) {
    (void)QTest::qWaitForWindowActive(dialog);
    QWidget* focused = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
    const QString name = focused->objectName();
    QTest::keyClick(focused, key);
    return name;
}

// Runs `ask` while `answer` answers the modal window it opens.
template <typename Ask>
auto answering(ModalAnswers::Answer answer, Ask ask) {
    ModalAnswers answers;
    answers.then(std::move(answer));
    return ask();
}

}  // namespace

class ManualDuplexDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Each layout's move: the sheets stand as their pages do, and turn over the edge their fold
    // needs, whichever way the printer takes them back.
    void stackMoveOfLayout_data() {
        QTest::addColumn<int>("perSheet");
        QTest::addColumn<Binding>("binding");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<JobSides>("edge");
        QTest::addColumn<QString>("edgeWords");

        // A leaf of one page turns as a book's; bound at the top, as a calendar's.
        QTest::newRow("2 left") << 2 << Binding::Left << false << kLong
                                << "через длинный (боковой) край";
        QTest::newRow("2 right") << 2 << Binding::Right << false << kLong
                                 << "через длинный (боковой) край";
        QTest::newRow("2 top") << 2 << Binding::Top << false << kShort
                               << "через короткий (верхний) край";
        // Two pages side by side on a landscape sheet, folded between them.
        QTest::newRow("4 left") << 4 << Binding::Left << true << kShort
                                << "через короткий (боковой) край";
        QTest::newRow("4 right") << 4 << Binding::Right << true << kShort
                                 << "через короткий (боковой) край";
        // One above the other on an upright sheet, folded between them.
        QTest::newRow("4 top") << 4 << Binding::Top << false << kShort
                               << "через короткий (верхний) край";
        // Two rows of pairs on an upright sheet, its top half folded onto the bottom one.
        QTest::newRow("8 left") << 8 << Binding::Left << false << kShort
                                << "через короткий (верхний) край";
        QTest::newRow("8 right") << 8 << Binding::Right << false << kShort
                                 << "через короткий (верхний) край";
        // Two pairs side by side on a landscape sheet, folded down the middle.
        QTest::newRow("8 top") << 8 << Binding::Top << true << kShort
                               << "через короткий (боковой) край";
    }
    void stackMoveOfLayout() {
        QFETCH(int, perSheet);
        QFETCH(Binding, binding);
        QFETCH(bool, landscape);
        QFETCH(JobSides, edge);
        QFETCH(QString, edgeWords);

        for (const std::optional<bool> up :
             {std::optional<bool>(), std::optional<bool>(true), std::optional<bool>(false)}) {
            std::optional<ManualDuplex> tested;
            if (up) {
                // The printer's order and turn are the program's business, not the stack's.
                tested = ManualDuplex{*up, listoran::sheets::BacksOrder::Same, true};
            }
            const StackMove move = listoran::document::stackMoveOf(perSheet, binding, tested);
            QCOMPARE(move.landscapeSheets, landscape);
            QCOMPARE(move.edge, edge);
            QCOMPARE(move.printedSideUp, up);
            StackMovePicture picture(move);
            picture.resize(picture.sizeHint());
            keep(picture.grab(), rowName(QStringLiteral("move")) + QLatin1Char('-') +
                                     (!up   ? "untested"
                                      : *up ? "up"
                                            : "down"));
            QVERIFY2(listoran::document::stackMoveWords(move).contains(edgeWords),
                     qPrintable(listoran::document::stackMoveWords(move)));
        }
    }

    // The test's own sheets: one page a side, upright, turned as a book's leaf.
    void testStackMoveIsABookLeaf() {
        for (const bool up : {true, false}) {
            QCOMPARE(listoran::document::testStackMove(up), (StackMove{false, kLong, up}));
        }
    }

    void stackMoveWords_data() {
        QTest::addColumn<std::optional<bool>>("printedSideUp");
        QTest::addColumn<QString>("words");
        QTest::newRow("up") << std::optional<bool>(true)
                            << "Возьмите стопку из выходного лотка, переверните её через длинный "
                               "(боковой) край и положите во входной лоток напечатанной стороной "
                               "вверх.";
        QTest::newRow("down") << std::optional<bool>(false)
                              << "Возьмите стопку из выходного лотка, переверните её через "
                                 "длинный (боковой) край и положите во входной лоток "
                                 "напечатанной стороной вниз.";
        QTest::newRow("untested")
            << std::optional<bool>()
            << "Возьмите стопку из выходного лотка, переверните её через длинный (боковой) край и "
               "положите во входной лоток так, чтобы принтер печатал на чистой стороне листов.";
    }
    void stackMoveWords() {
        QFETCH(std::optional<bool>, printedSideUp);
        QFETCH(QString, words);
        QCOMPARE(listoran::document::stackMoveWords({false, kLong, printedSideUp}), words);
    }

    // The picture draws something, and something else for each thing the move says: the
    // input tray's side, the edge, the sheets' orientation.
    void pictureShowsTheMove() {
        const QSize size(600, 250);
        const StackMove up{false, kLong, true};
        const QImage shown = pictureOf(up, size);
        QVERIFY(!drawnBox(shown).isEmpty());

        const StackMove others[] = {
            {false, kLong, false},         // printed side down
            {false, kLong, std::nullopt},  // untested
            {false, kShort, true},         // over the top edge
            {true, kShort, true},          // landscape, over the side edge
        };
        for (const StackMove& other : others) {
            QVERIFY2(pictureOf(other, size) != shown,
                     qPrintable(listoran::document::stackMoveWords(other)));
        }
        QVERIFY(pictureOf({false, kShort, true}, size) != pictureOf({true, kLong, true}, size));

        StackMovePicture picture(up);
        QCOMPARE(picture.objectName(), QStringLiteral("StackMovePicture"));
        QCOMPARE(picture.accessibleName(), listoran::document::stackMoveWords(up));
        QVERIFY(!picture.accessibleDescription().isEmpty());
    }

    // It fills the widget it is given, keeping its proportions.
    void pictureScalesWithTheWidget() {
        const StackMove move{true, kShort, false};
        const QRect small = drawnBox(pictureOf(move, QSize(560, 224)));
        const QRect large = drawnBox(pictureOf(move, QSize(1680, 672)));
        QVERIFY2(small.width() > 560 * 0.85, qPrintable(QString::number(small.width())));
        const QString sizes = QStringLiteral("%1x%2, %3x%4")
                                  .arg(small.width())
                                  .arg(small.height())
                                  .arg(large.width())
                                  .arg(large.height());
        QVERIFY2(qAbs(large.width() - 3 * small.width()) <= 6, qPrintable(sizes));
        QVERIFY2(qAbs(large.height() - 3 * small.height()) <= 6, qPrintable(sizes));
        // A tall widget: the picture is as wide as the widget, centred in its height.
        const QRect tall = drawnBox(pictureOf(move, QSize(560, 1000)));
        QVERIFY(qAbs(tall.width() - small.width()) <= 2);
        QVERIFY(qAbs(tall.center().y() - 500) <= 10);
    }

    // In a dark theme the paper is the theme's, and nothing is drawn white.
    void pictureTakesThePalettesColours() {
        const QPalette dark = darkPalette();
        int kept = 0;
        for (const StackMove& move : {StackMove{false, kLong, true}, StackMove{true, kShort, false},
                                      StackMove{false, kShort, std::nullopt}}) {
            const QImage image = pictureOf(move, QSize(600, 250), dark);
            keep(QPixmap::fromImage(image), QStringLiteral("dark-move-%1").arg(++kept));
            QVERIFY(hasColour(image, dark.color(QPalette::Base).rgb()));
            QVERIFY(!hasColour(image, qRgb(255, 255, 255)));
        }
    }

    // The dialog's buttons and Escape: only a question can be declined.
    void stackMoveDialogAnswers_data() {
        QTest::addColumn<QString>("continueText");
        QTest::addColumn<QString>("press");  // a button's object name, or "Escape"
        QTest::addColumn<bool>("result");
        QTest::newRow("continue") << "Печатать обороты"
                                  << "ContinueButton" << true;
        QTest::newRow("cancel") << "Печатать обороты"
                                << "CancelButton" << false;
        QTest::newRow("escape declines") << "Печатать обороты"
                                         << "Escape" << false;
        QTest::newRow("ok") << ""
                            << "OkButton" << true;
        QTest::newRow("escape after ok") << ""
                                         << "Escape" << true;
    }
    void stackMoveDialogAnswers() {
        QFETCH(QString, continueText);
        QFETCH(QString, press);
        QFETCH(bool, result);
        const StackMove move{true, kShort, true};
        QString name;
        QStringList texts;
        QStringList buttons;
        bool pictureFound = false;
        const bool shown = answering(
            [&](QWidget* dialog) {
                name = dialog->objectName();
                for (const char* label : {"StackMoveBefore", "StackMoveWords", "StackMoveAfter"}) {
                    auto* found = dialog->findChild<QLabel*>(QString::fromLatin1(label));
                    texts << (found != nullptr ? found->text() : QString());
                }
                for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                    buttons << button->objectName() + QLatin1Char('=') + button->text();
                }
                keep(dialog->grab(), rowName(QStringLiteral("dialog")));
                pictureFound = dialog->findChild<StackMovePicture*>(
                                   QStringLiteral("StackMovePicture")) != nullptr;
                if (press == QLatin1String("Escape")) {
                    pressKey(dialog, Qt::Key_Escape);
                } else {
                    dialog->findChild<QPushButton*>(press)->click();
                }
            },
            [&] {
                return listoran::document::showStackMove(nullptr, QStringLiteral("Напечатано."),
                                                         move, QStringLiteral("Дальше."),
                                                         continueText);
            });
        QCOMPARE(shown, result);
        QCOMPARE(name, QStringLiteral("StackMoveDialog"));
        QVERIFY(pictureFound);
        QCOMPARE(texts, (QStringList{QStringLiteral("Напечатано."),
                                     listoran::document::stackMoveWords(move),
                                     QStringLiteral("Дальше.")}));
        buttons.sort();
        if (continueText.isEmpty()) {
            QCOMPARE(buttons, QStringList{QStringLiteral("OkButton=OK")});
        } else {
            QCOMPARE(buttons, (QStringList{QStringLiteral("CancelButton=Отмена"),
                                           QStringLiteral("ContinueButton=") + continueText}));
        }
    }

    // Each of the five pictures gives its answer; «Отмена» and Escape give none.
    void questionAnswers_data() {
        QTest::addColumn<QString>("press");
        QTest::addColumn<std::optional<TestAnswer>>("answer");
        const auto row = [](const char* name, const char* press, std::optional<TestAnswer> a) {
            QTest::newRow(name) << QString::fromLatin1(press) << a;
        };
        row("А same", "AnswerASame", TestAnswer::LetterASameEdge);
        row("А opposite", "AnswerAOpposite", TestAnswer::LetterAOppositeEdge);
        row("Б same", "AnswerBSame", TestAnswer::LetterBSameEdge);
        row("Б opposite", "AnswerBOpposite", TestAnswer::LetterBOppositeEdge);
        row("over the 1", "AnswerOverFront", TestAnswer::PrintedOverFront);
        row("cancel", "CancelButton", std::nullopt);
        row("escape", "Escape", std::nullopt);
    }
    void questionAnswers() {
        QFETCH(QString, press);
        QFETCH(std::optional<TestAnswer>, answer);
        QString name;
        QString text;
        const std::optional<TestAnswer> given = answering(
            [&](QWidget* dialog) {
                name = dialog->objectName();
                for (QLabel* label : dialog->findChildren<QLabel*>()) text += label->text();
                if (answer == TestAnswer::LetterASameEdge) keep(dialog->grab(), "question");
                if (press == QLatin1String("Escape")) {
                    pressKey(dialog, Qt::Key_Escape);
                } else {
                    dialog->findChild<QAbstractButton*>(press)->click();
                }
            },
            [] {
                return listoran::document::askPrinterTestAnswer(nullptr, QStringLiteral("Офисный"));
            });
        QCOMPARE(given, answer);
        QCOMPARE(name, QStringLiteral("PrinterTestQuestion"));
        QVERIFY(text.contains(QStringLiteral("оборот")));
        QVERIFY(text.contains(QStringLiteral("«1»")));
        QVERIFY(text.contains(QStringLiteral("Офисный")));
    }

    // Without a mouse: the first answer has the focus, Tab goes through the answers in their
    // order to «Отмена», and Enter or the space bar picks the answer that has the focus. The
    // five pictures differ.
    void questionByKeyboard() {
        QStringList focusOrder;
        QList<QImage> pictures;
        const std::optional<TestAnswer> given = answering(
            [&](QWidget* dialog) {
                for (auto* button : dialog->findChildren<QToolButton*>()) {
                    pictures << button->icon().pixmap(button->iconSize()).toImage();
                }
                for (int i = 0; i < 6; ++i) focusOrder << pressKey(dialog, Qt::Key_Tab);
                // Round to the first answer again; back over «Отмена» and the fifth answer to
                // the fourth, then Enter.
                for (int i = 0; i < 3; ++i) pressKey(dialog, Qt::Key_Backtab);
                pressKey(dialog, Qt::Key_Return);
            },
            [] { return listoran::document::askPrinterTestAnswer(nullptr, QStringLiteral("p")); });
        QCOMPARE(focusOrder, (QStringList{"AnswerASame", "AnswerAOpposite", "AnswerBSame",
                                          "AnswerBOpposite", "AnswerOverFront", "CancelButton"}));
        QCOMPARE(given, std::optional<TestAnswer>(TestAnswer::LetterBOppositeEdge));

        QCOMPARE(pictures.size(), 5);
        for (int i = 0; i < pictures.size(); ++i) {
            QVERIFY(!drawnBox(pictures[i]).isEmpty());
            for (int j = i + 1; j < pictures.size(); ++j) QVERIFY(pictures[i] != pictures[j]);
        }

        const std::optional<TestAnswer> bySpace = answering(
            [](QWidget* dialog) { pressKey(dialog, Qt::Key_Space); },
            [] { return listoran::document::askPrinterTestAnswer(nullptr, QStringLiteral("p")); });
        QCOMPARE(bySpace, std::optional<TestAnswer>(TestAnswer::LetterASameEdge));
    }

    // The test's sheets read back as a viewer reads them: two upright pages of the paper, a
    // large character in the middle of each, and the line of instruction near the top edge,
    // where the arrow points.
    void testSheets_data() {
        QTest::addColumn<bool>("fronts");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QStringList>("characters");
        const QStringList fronts{"1", "2"};
        const QStringList backs{"А", "Б"};
        const double a4w = listoran::sheets::kPaperA4.width;
        const double a4h = listoran::sheets::kPaperA4.height;
        QTest::newRow("fronts A4") << true << a4w << a4h << fronts;
        QTest::newRow("backs A4") << false << a4w << a4h << backs;
        QTest::newRow("fronts Letter") << true << 612.0 << 792.0 << fronts;
        QTest::newRow("backs A5") << false << 148 * listoran::sheets::kPointsPerMm
                                  << 210 * listoran::sheets::kPointsPerMm << backs;
        // A paper given lying down still makes upright pages.
        QTest::newRow("backs A4 given wide") << false << a4h << a4w << backs;
    }
    void testSheets() {
        QFETCH(bool, fronts);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QStringList, characters);
        const listoran::sheets::PaperSize paper{width, height};
        const std::string pdf = fronts ? listoran::document::printerTestFronts(paper)
                                       : listoran::document::printerTestBacks(paper);
        const listoran::test::TempDir folder;
        const std::filesystem::path file = folder.path() / "test.pdf";
        std::ofstream(file, std::ios::binary) << pdf;
        keep(pdf, rowName(QStringLiteral("sheets")));

        const auto pages = listoran::test::readTextPages(file);
        QCOMPARE(int(pages.size()), 2);
        for (int i = 0; i < 2; ++i) {
            const listoran::test::TextPage& page = pages[size_t(i)];
            QVERIFY(qAbs(page.width - std::min(width, height)) < 0.5);
            QVERIFY(qAbs(page.height - std::max(width, height)) < 0.5);
            // The tallest word is the character; every other word is the instruction's.
            const auto tallest = std::max_element(
                page.words.begin(), page.words.end(),
                [](const auto& a, const auto& b) { return a.yMax - a.yMin < b.yMax - b.yMin; });
            QVERIFY(tallest != page.words.end());
            QCOMPARE(QString::fromStdString(tallest->text), characters[i]);
            QCOMPARE(tallest->rotation, 0);
            QVERIFY(tallest->yMax - tallest->yMin > page.height * 0.2);
            QVERIFY(qAbs((tallest->xMin + tallest->xMax) / 2 - page.width / 2) < page.width * 0.05);
            QVERIFY(qAbs((tallest->yMin + tallest->yMax) / 2 - page.height / 2) <
                    page.height * 0.08);
            QString instruction;
            for (const auto& word : page.words) {
                if (&word == &*tallest) continue;
                instruction += QString::fromStdString(word.text) + QLatin1Char(' ');
                QVERIFY2(word.yMax < page.height * 0.15, word.text.c_str());
                QVERIFY(word.xMin > 0 && word.xMax < page.width);
                QCOMPARE(word.rotation, 0);
            }
            QVERIFY2(instruction.contains(fronts ? QStringLiteral("лист %1 из 2").arg(i + 1)
                                                 : QStringLiteral("«1»")),
                     qPrintable(instruction));
        }
    }
};

QTEST_MAIN(ManualDuplexDialogsTest)
#include "manual_duplex_dialogs_test.moc"
