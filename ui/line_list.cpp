// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_list.h"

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

LineList::LineList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::MultiSelection);
    setItemDelegate(new FixedHeightLines(this));
}

// With the button held the view would toggle every line between the press and the pointer.
void LineList::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

// The view would take the second press on the same line for a double-click only and leave
// the selection alone; someone clicking two lines off quickly means two clicks.
// The view picks what a mouse event does to the selection by its type, so the press is made anew.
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
    QListWidget::keyPressEvent(event);
}
