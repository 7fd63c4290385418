// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A view of a list of layout lines (the front and the back list): lines 16 pixels high, and a
// selection that the view shows but never changes itself.
//
// The user's actions on the lines are reported as lineClicked: a left press on a line, and
// Space on the line with the focus mark. The window toggles the line in the engine and sets
// the view's selection from the engine's. The second press of a double-click is a click like
// the first, a press dragged over other lines is a click on the line pressed only, and Ctrl+A
// does nothing.
//
// The selection model still holds the selection as shown, so the view paints it and screen
// readers see each line and whether it is selected.

#include <QListView>

class LineList : public QListView {
    Q_OBJECT
public:
    static constexpr int kLineHeight = 16;

    explicit LineList(QWidget* parent = nullptr);

signals:
    void lineClicked(int row);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
