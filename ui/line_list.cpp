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

void LineList::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        event->ignore();
        return;
    }
    QListWidget::keyPressEvent(event);
}
