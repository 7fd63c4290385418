// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/sheet_side_view.h"

#include <QBrush>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QVariant>
#include <utility>

namespace listoran::document {

// Boxes are fractions of the side, from 0 to 1. The far edge becomes the near one and the size
// stays: left 0.1 with width 0.3 gives left 0.6. Mirroring twice restores the box.
CellBox mirroredBox(const CellBox& box, bool leftRight) {
    CellBox seen = box;
    if (leftRight) {
        seen.left = 1 - box.left - box.width;
    } else {
        seen.top = 1 - box.top - box.height;
    }
    return seen;
}

SheetSideView::SheetSideView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setProperty("shownImage", QImage());
}

// Picture and text replace each other, and both properties are set each time so that they match
// what is painted. The boxes are used as given: for a mirrored picture they must be mirrored
// already.
void SheetSideView::showPicture(const QImage& picture, std::vector<CellBox> blankCells) {
    m_picture = picture;
    m_blankCells = std::move(blankCells);
    m_text.clear();
    setProperty("shownImage", m_picture);
    setProperty("shownText", m_text);
    update();
}

void SheetSideView::showText(const QString& text) {
    // A null picture is what sends paintEvent to its text branch.
    m_picture = QImage();
    m_blankCells.clear();
    m_text = text;
    setProperty("shownImage", m_picture);
    setProperty("shownText", m_text);
    update();
}

void SheetSideView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
    if (m_picture.isNull()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, m_text);
        return;
    }
    // Scaled to fit the widget whole, at its own size when it fits: a picture made for the size
    // before a resize stands in until the one for the new size arrives.
    const QSizeF own = QSizeF(m_picture.size()) / m_picture.devicePixelRatio();
    // The tighter direction decides: 800 × 1000 in an area of 312 × 432 becomes 312 × 390.
    const QSizeF fitted = own.scaled(area.size(), Qt::KeepAspectRatio);
    // Under its caption, in the middle across.
    QRectF sheet(QPointF(), fitted);
    // This sets both directions, so moveTop must come after it to override the vertical one alone.
    sheet.moveCenter(area.center());
    sheet.moveTop(area.top());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(sheet, m_picture);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(sheet);

    const QColor blank(0x70, 0x70, 0x90);
    QFont font = painter.font();
    for (const CellBox& box : m_blankCells) {
        // Taken from the drawn rectangle, not the picture's pixels, so the cells follow the sheet
        // at any widget size.
        const QRectF cell(sheet.left() + box.left * sheet.width(),
                          sheet.top() + box.top * sheet.height(), box.width * sheet.width(),
                          box.height * sheet.height());
        QColor hatch = blank;
        // Only the hatch is translucent, letting the picture show through; the dashed frame and
        // the word keep the solid colour.
        hatch.setAlpha(110);
        painter.fillRect(cell, QBrush(hatch, Qt::BDiagPattern));
        painter.setPen(QPen(blank, 1, Qt::DashLine));
        painter.drawRect(cell.adjusted(2, 2, -2, -2));
        // An eighth of the cell's height, held between 7 and 14 points: a height of 40 gives 7, 88
        // gives 11, 200 gives 14.
        font.setPointSizeF(std::max(7.0, std::min(14.0, cell.height() / 8)));
        painter.setFont(font);
        painter.drawText(cell, Qt::AlignCenter, QStringLiteral("пусто"));
    }
}

}  // namespace listoran::document
