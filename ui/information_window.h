// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The information window: the text of a help file, shown modally over the main window.
//
// TForm2 is a fixed-size dialog with a close box only; its one control, Memo1, is a read-only
// multi-line text box that fills it. The two help commands create the window, size it against
// the main window, load the file into Memo1, show it and destroy it again.

#include <QDialog>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>

#include "ui/help_text.h"

namespace Ui {
class TForm2;
}
class QKeyEvent;
class QPlainTextEdit;
class QShowEvent;

namespace helpwindow {

// "О программе": a window 100 pixels lower and 200 narrower than the main window, showing
// "Help1.txt" from the current working directory.
void showAboutProgram(QWidget* mainWindow, const QString& caption);
// "Об авторе": a window 200 pixels high, showing "Help2.txt" centred, without scroll bar.
void showAboutAuthor(QWidget* mainWindow, const QString& caption);

// The longest run of characters without a place to break the line that Memo1 wraps at word
// boundaries. Laying out a longer run costs time that grows with the square of its length, so
// a text with one is wrapped anywhere instead, where it reaches the memo's edge.
inline constexpr qsizetype kLongestUnbrokenRun = 1000;

// Whether the text has more than kLongestUnbrokenRun characters in a row with no line break
// opportunity between them.
bool hasLongUnbrokenRun(const QString& text);

}  // namespace helpwindow

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    QPlainTextEdit* Memo1() const;

    // The frame the window system draws around the client area. Before the window is first
    // shown its own frame is unknown, so it is taken from a window with the same kind of frame.
    void setFrameMargins(const QMargins& margins) { m_frame = margins; }
    // The size including the frame (title bar and borders); the client area follows from it.
    QSize outerSize() const { return size().grownBy(m_frame); }
    void setOuterSize(QSize outer);

    // Memo1's paragraphs are laid out with this horizontal alignment, also after a new load.
    void setTextAlignment(Qt::Alignment alignment);
    // Replaces Memo1's text with the help file's (see helpwindow::readHelpText).
    void loadFromFile(const QString& fileName);

protected:
    // The window opens centred on its screen.
    void showEvent(QShowEvent* event) override;
    // Esc does not close it: only its close box and Alt+F4 do.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyTextAlignment();

    std::unique_ptr<Ui::TForm2> ui;
    QMargins m_frame;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
