// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/information_window.h"

#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QTextBlockFormat>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "ui/help_text.h"
#include "ui_information_window.h"

namespace {

// The frame the window system draws around a window's client area.
QMargins frameMargins(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - outer.left(), client.top() - outer.top(),
            outer.right() - client.right(), outer.bottom() - client.bottom()};
}

// Memo1 takes the window's colour instead of the text box white.
void paintMemoLikeWindow(TForm2& form) {
    QPlainTextEdit* memo = form.Memo1();
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, form.palette().color(QPalette::Window));
    memo->setPalette(palette);
}

}  // namespace

namespace helpwindow {

bool hasLongUnbrokenRun(const QString& text) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype runStart = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        if (at - runStart > kLongestUnbrokenRun) return true;
        runStart = at;
    }
    return false;
}

void showAboutProgram(QWidget* mainWindow, const QString& caption) {
    // Destroyed when the command ends, however it ends. The main window owns it too; the guarded
    // pointer sees it if that one goes first.
    const QPointer<TForm2> Form2 = new TForm2(mainWindow);
    const auto destroy = qScopeGuard([&Form2] { delete Form2.data(); });
    Form2->setWindowTitle(caption);
    Form2->setFrameMargins(frameMargins(mainWindow));
    const QSize mainOuter = mainWindow->frameGeometry().size();
    Form2->setOuterSize({mainOuter.width() - 200, mainOuter.height() - 100});
    paintMemoLikeWindow(*Form2);
    Form2->loadFromFile(QStringLiteral("Help1.txt"));
    Form2->exec();
}

void showAboutAuthor(QWidget* mainWindow, const QString& caption) {
    const QPointer<TForm2> Form2 = new TForm2(mainWindow);
    const auto destroy = qScopeGuard([&Form2] { delete Form2.data(); });
    Form2->setWindowTitle(caption);
    Form2->setFrameMargins(frameMargins(mainWindow));
    Form2->setOuterSize({Form2->outerSize().width(), 200});
    paintMemoLikeWindow(*Form2);
    QPlainTextEdit* memo = Form2->Memo1();
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFrameShape(QFrame::NoFrame);
    Form2->setTextAlignment(Qt::AlignHCenter);
    Form2->loadFromFile(QStringLiteral("Help2.txt"));
    Form2->exec();
}

}  // namespace helpwindow

TForm2::TForm2(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm2>()) {
    ui->setupUi(this);
    // A fixed single frame with a close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);
}

TForm2::~TForm2() = default;

QPlainTextEdit* TForm2::Memo1() const { return ui->Memo1; }

void TForm2::setOuterSize(QSize outer) {
    setFixedSize(outer.shrunkBy(m_frame).expandedTo(QSize(0, 0)));
}

void TForm2::setTextAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    applyTextAlignment();
}

// The text box lays its lines out by the document's text option alone; the paragraph formats
// say the same for whoever reads them.
void TForm2::applyTextAlignment() {
    QTextDocument* document = ui->Memo1->document();
    QTextOption option = document->defaultTextOption();
    option.setAlignment(m_alignment);
    document->setDefaultTextOption(option);
    QTextBlockFormat format;
    format.setAlignment(m_alignment);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
}

void TForm2::loadFromFile(const QString& fileName) {
    const QString text = helpwindow::readHelpText(fileName);
    // Chosen before the text goes in, so that it is laid out once, the cheap way.
    ui->Memo1->setWordWrapMode(helpwindow::hasLongUnbrokenRun(text)
                                   ? QTextOption::WrapAnywhere
                                   : QTextOption::WrapAtWordBoundaryOrAnywhere);
    ui->Memo1->setPlainText(text);
    applyTextAlignment();
}

void TForm2::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
        if (shownOn) {
            QRect outer(QPoint(), outerSize());
            outer.moveCenter(shownOn->availableGeometry().center());
            move(outer.topLeft());
        }
    }
    QDialog::showEvent(event);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
