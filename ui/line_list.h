// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list of layout lines (the front and the back list): lines 16 pixels high, and a selection
// that only a click on a line changes, toggling that one line.
//
// QListWidget's multi-selection mode toggles the clicked line too, but a press dragged over
// other lines selects all of them, and Ctrl+A selects every line. Here a press-drag-release
// toggles only the line pressed, Ctrl+A does nothing, and Space still toggles the line with
// the focus mark. The second press of a double-click is a click like the first: the line
// toggles twice.

#include <QListWidget>

class LineList : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kLineHeight = 16;

    explicit LineList(QWidget* parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
