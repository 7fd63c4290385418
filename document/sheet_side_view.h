// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One side of a sheet in the preview: its picture scaled to fit, keeping its shape, with the
// blank cells hatched and marked «пусто» so that a cell left empty is told from a white page;
// or a line of text while there is no picture.

#include <QImage>
#include <QString>
#include <QWidget>
#include <vector>

#include "document/document_module.h"

namespace listoran::document {

// A cell box seen in a mirror: left to right, or top to bottom.
CellBox mirroredBox(const CellBox& box, bool leftRight);

class SheetSideView final : public QWidget {
public:
    explicit SheetSideView(QWidget* parent = nullptr);

    // Shows the picture as it is given, with these blank cells (boxes on the picture as shown).
    // The picture on show is also the widget's property "shownImage".
    void showPicture(const QImage& picture, std::vector<CellBox> blankCells);
    // Shows a line of text instead of a picture ("" for nothing); it is also the widget's
    // property "shownText".
    void showText(const QString& text);
    bool hasPicture() const { return !m_picture.isNull(); }

    QSize sizeHint() const override { return {320, 440}; }
    QSize minimumSizeHint() const override { return {120, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    std::vector<CellBox> m_blankCells;
    QString m_text;
};

}  // namespace listoran::document
