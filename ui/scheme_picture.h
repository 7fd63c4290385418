// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the scheme picture sits in its image box: a picture larger than the box shrinks with its
// proportions kept (sizes cut toward zero), a smaller one keeps its size, the result is
// centred, and every pixel of the bottom-left pixel's colour is left out so the panel shows
// through.

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

namespace schemepicture {

// The rectangle the picture is drawn in, inside a box of the given size:
// a 172 x 107 picture in a 132 x 105 box is drawn 132 x 82 at 0, 11.
QRect drawnRect(QSize picture, QSize box);

// The picture with its background colour made transparent, drawn into a transparent box.
QPixmap render(const QImage& picture, QSize box);

// The built-in picture of that name ("1_2" ... "2_8").
QImage load(const QString& name);

}  // namespace schemepicture
