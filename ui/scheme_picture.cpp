// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/scheme_picture.h"

#include <QPainter>

namespace schemepicture {

// Fits a picture into a box with integer arithmetic; render clears the background in a converted
// copy, then draws it into that rectangle, and load reads pictures from the program's resources.
QRect drawnRect(QSize picture, QSize box) {
    const qint64 w = picture.width(), h = picture.height();
    const qint64 bw = box.width(), bh = box.height();
    qint64 dw = w, dh = h;
    if (w > bw || h > bh) {
        // Compares bw / w with bh / h without dividing: for 172 x 107 in 132 x 105, 14124 <=
        // 18060, so dh = 14124 / 172 = 82.
        if (bw * h <= bh * w) {  // the width limits
            dw = bw;
            dh = h * bw / w;
        } else {
            dh = bh;
            dw = w * bh / h;
        }
    }
    return QRect(static_cast<int>((bw - dw) / 2), static_cast<int>((bh - dh) / 2),
                 static_cast<int>(dw), static_cast<int>(dh));
}

QPixmap render(const QImage& picture, QSize box) {
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    if (!keyed.isNull()) {
        // Read before the loop, which clears this corner pixel too; only exact matches, alpha
        // included, become transparent.
        const QRgb background = keyed.pixel(0, keyed.height() - 1);
        for (int y = 0; y < keyed.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x) {
                if (row[x] == background) row[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    QPixmap canvas(box);
    canvas.fill(Qt::transparent);
    // A null picture, such as load gives for an unknown name, leaves the box empty.
    if (keyed.isNull()) return canvas;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawnRect(keyed.size(), box), keyed);
    return canvas;
}

QImage load(const QString& name) { return QImage(QStringLiteral(":/schemes/%1.png").arg(name)); }

}  // namespace schemepicture
