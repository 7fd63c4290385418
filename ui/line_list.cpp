// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/line_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// Every line as high as the list's line height, whatever the font's own line spacing.
class FixedHeightLines : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(LineList::kLineHeight);
        return size;
    }
};

}  // namespace

LineList::LineList(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::MultiSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new FixedHeightLines(this));
}

// The view moves its focus mark as usual but leaves the selection to the window.
QItemSelectionModel::SelectionFlags LineList::selectionCommand(const QModelIndex&,
                                                               const QEvent*) const {
    return QItemSelectionModel::NoUpdate;
}

void LineList::mousePressEvent(QMouseEvent* event) {
    QListView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) emit lineClicked(index.row());
}

// With the button held the view would move its focus mark to the line under the pointer.
void LineList::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mouseMoveEvent(event);
}

// Someone clicking a line twice quickly means two clicks, not one click and a double-click.
void LineList::mouseDoubleClickEvent(QMouseEvent* event) {
    QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                      event->globalPosition(), event->button(), event->buttons(),
                      event->modifiers(), event->pointingDevice());
    mousePressEvent(&press);
    event->setAccepted(press.isAccepted());
}

void LineList::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) {
        const QModelIndex current = currentIndex();
        if (current.isValid()) {
            emit lineClicked(current.row());
            event->accept();
            return;
        }
    }
    QListView::keyPressEvent(event);
}
