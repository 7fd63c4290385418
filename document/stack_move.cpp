// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/stack_move.h"

#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "sheets/sheet_grid.h"
#include "sheets/sheet_job.h"

namespace listoran::document {

StackMove stackMoveOf(std::int32_t pagesPerSheet, sheets::Binding binding,
                      const std::optional<sheets::ManualDuplex>& tested) {
    StackMove move;
    move.landscapeSheets = sheets::sheetGrid(pagesPerSheet, true, binding).landscape;
    move.edge = sheets::twoSidedEdge(pagesPerSheet, binding, false);
    if (tested) move.printedSideUp = tested->printedSideUp;
    return move;
}

StackMove testStackMove(bool printedSideUp) {
    return {false, sheets::JobSides::TwoSidedLongEdge, printedSideUp};
}

namespace {

// The long edges of an upright sheet are its sides; of a landscape one, its top and bottom.
bool turnsOverSideEdge(const StackMove& move) {
    const bool longEdge = move.edge == sheets::JobSides::TwoSidedLongEdge;
    return longEdge != move.landscapeSheets;
}

QString edgeWords(const StackMove& move) {
    const bool longEdge = move.edge == sheets::JobSides::TwoSidedLongEdge;
    return QStringLiteral("через %1 (%2) край")
        .arg(longEdge ? QStringLiteral("длинный") : QStringLiteral("короткий"),
             turnsOverSideEdge(move) ? QStringLiteral("боковой") : QStringLiteral("верхний"));
}

}  // namespace

QString stackMoveWords(const StackMove& move) {
    QString tray;
    if (!move.printedSideUp) {
        tray = QStringLiteral("так, чтобы принтер печатал на чистой стороне листов");
    } else {
        tray = *move.printedSideUp ? QStringLiteral("напечатанной стороной вверх")
                                   : QStringLiteral("напечатанной стороной вниз");
    }
    return QStringLiteral(
               "Возьмите стопку из выходного лотка, переверните её %1 и положите во входной "
               "лоток %2.")
        .arg(edgeWords(move), tray);
}

namespace {

// The picture is drawn in units of its own, then scaled to the widget: an upright sheet is
// 70 x 99 of them, as A4.
constexpr qreal kShort = 70;
constexpr qreal kLong = 99;
constexpr qreal kGap = 34;          // between the three scenes, with an arrow in it
constexpr qreal kTrayMargin = 9;    // the tray around the stack
constexpr qreal kStackDepth = 6;    // the sheets under the top one, seen at its edges
constexpr qreal kCaptionGap = 10;   // between a scene and its caption
constexpr qreal kCaptionSize = 11;  // the captions' pixel size
constexpr qreal kCaptionLines = 2;
constexpr qreal kBorder = 4;   // round the picture, for the pens and the leaf's corners
constexpr qreal kLeaf = 0.55;  // the sheet in mid-turn, seen end-on: its share of the sheet

// The colours of the picture, from the widget's palette, so that it reads in light and dark
// themes alike.
struct Colours {
    QColor paper;
    QColor ink;    // outlines and captions
    QColor print;  // the lines of text on a printed side
    QColor tray;   // the trays' fill
    QColor turn;   // the turn's arrow and the edge it turns over
    QColor arrow;  // the arrows from one scene to the next
    QColor faint;  // the sheet in mid-turn

    explicit Colours(const QPalette& palette)
        : paper(palette.color(QPalette::Base)),
          ink(palette.color(QPalette::WindowText)),
          print(palette.color(QPalette::Text)),
          tray(palette.color(QPalette::Button)),
          turn(palette.color(QPalette::Highlight)),
          arrow(palette.color(QPalette::WindowText)),
          faint(palette.color(QPalette::Highlight)) {
        print.setAlphaF(0.75);
        arrow.setAlphaF(0.6);
        faint.setAlphaF(0.18);
    }
};

QSizeF sheetSize(const StackMove& move) {
    return move.landscapeSheets ? QSizeF(kLong, kShort) : QSizeF(kShort, kLong);
}

// The scene of the turn: the sheet and the leaf it becomes in mid-turn, beyond the edge.
QSizeF turnSceneSize(const StackMove& move) {
    const QSizeF sheet = sheetSize(move);
    return turnsOverSideEdge(move) ? QSizeF(sheet.width() * (1 + kLeaf), sheet.height())
                                   : QSizeF(sheet.width(), sheet.height() * (1 + kLeaf));
}

QSizeF traySceneSize(const StackMove& move) {
    const QSizeF sheet = sheetSize(move);
    return {sheet.width() + 2 * kTrayMargin + kStackDepth,
            sheet.height() + 2 * kTrayMargin + kStackDepth};
}

QFont captionFont(QFont font) {
    font.setPixelSize(qRound(kCaptionSize));
    font.setBold(false);
    return font;
}

QString outputCaption() { return QStringLiteral("Возьмите стопку\nиз выходного лотка"); }

QString turnCaption(const StackMove& move) {
    return turnsOverSideEdge(move) ? QStringLiteral("Переверните,\nкак страницу книги")
                                   : QStringLiteral("Переверните,\nкак лист календаря");
}

QString inputCaption(const StackMove& move) {
    if (!move.printedSideUp) return QStringLiteral("Во входной лоток\nчистой стороной к печати");
    return *move.printedSideUp ? QStringLiteral("Во входной лоток\nнапечатанной стороной вверх")
                               : QStringLiteral("Во входной лоток\nнапечатанной стороной вниз");
}

// Where the three scenes stand: each in a column as wide as it or its caption, the captions
// on one line under the tallest scene.
struct Scenes {
    struct Column {
        qreal left = 0;
        qreal width = 0;
        QSizeF scene;
        QString caption;

        qreal sceneLeft() const { return left + (width - scene.width()) / 2; }
        qreal sceneRight() const { return sceneLeft() + scene.width(); }
    };
    Column output;
    Column turn;
    Column input;
    qreal sceneHeight = 0;
    QSizeF size;

    // With a border round it, for the pen's width and the leaf's corners.
    QSizeF outerSize() const { return size + QSizeF(2 * kBorder, 2 * kBorder); }

    Scenes(const StackMove& move, const QFont& font) {
        const QFontMetricsF metrics(captionFont(font));
        const auto column = [&](qreal left, QSizeF scene, const QString& caption) {
            qreal width = scene.width();
            for (const QString& line : caption.split(QLatin1Char('\n'))) {
                width = std::max(width, metrics.horizontalAdvance(line) + 8);
            }
            return Column{left, width, scene, caption};
        };
        output = column(0, traySceneSize(move), outputCaption());
        turn = column(output.left + output.width + kGap, turnSceneSize(move), turnCaption(move));
        input = column(turn.left + turn.width + kGap, traySceneSize(move), inputCaption(move));
        sceneHeight = std::max(output.scene.height(), turn.scene.height());
        size = QSizeF(input.left + input.width,
                      sceneHeight + kCaptionGap + kCaptionLines * metrics.lineSpacing());
    }
};

// Lines of text on a printed side: a column of them per page as the sheet carries its pages
// side by side, so that the lines show which way the sheet stands.
void drawPrint(QPainter& p, const QRectF& sheet, const Colours& c, bool landscape) {
    const int columns = landscape ? 2 : 1;
    const qreal margin = sheet.width() * 0.1 / columns;
    const qreal columnWidth = sheet.width() / columns;
    QPen pen(c.print, 2.2, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    for (int column = 0; column < columns; ++column) {
        const qreal left = sheet.left() + column * columnWidth + margin;
        const qreal right = sheet.left() + (column + 1) * columnWidth - margin;
        qreal y = sheet.top() + sheet.height() * 0.12;
        int line = 0;
        while (y < sheet.bottom() - sheet.height() * 0.1) {
            // A heading, then lines of a paragraph, the last of it short.
            const qreal end = line == 0       ? left + (right - left) * 0.55
                              : line % 4 == 3 ? left + (right - left) * 0.7
                                              : right;
            p.drawLine(QPointF(left, y), QPointF(end, y));
            y += line == 0 ? 9 : 6;
            ++line;
        }
    }
}

// A stack in a tray: the tray, the sheets under the top one at its edges, the top one.
// Returns the top sheet's rectangle.
QRectF drawStackInTray(QPainter& p, const QPointF& topLeft, const StackMove& move,
                       const Colours& c) {
    const QSizeF scene = traySceneSize(move);
    const QSizeF sheet = sheetSize(move);
    p.setPen(QPen(c.ink, 1.2));
    p.setBrush(c.tray);
    p.drawRoundedRect(QRectF(topLeft, scene), 6, 6);
    const QPointF first = topLeft + QPointF(kTrayMargin, kTrayMargin);
    p.setBrush(c.paper);
    for (qreal depth = kStackDepth; depth > 0; depth -= kStackDepth / 3) {
        p.drawRect(QRectF(first + QPointF(depth, depth), sheet));
    }
    const QRectF top(first, sheet);
    p.drawRect(top);
    return top;
}

void drawArrowHead(QPainter& p, const QPointF& tip, qreal angle, qreal size, const QColor& colour) {
    // angle: the direction the arrow points in, in radians, y down.
    const QPointF back(std::cos(angle) * size, std::sin(angle) * size);
    const QPointF side(-std::sin(angle) * size * 0.55, std::cos(angle) * size * 0.55);
    QPolygonF head;
    head << tip << tip - back + side << tip - back - side;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void drawStraightArrow(QPainter& p, const QPointF& from, const QPointF& to, const Colours& c) {
    p.setPen(QPen(c.arrow, 2.4, Qt::SolidLine, Qt::FlatCap));
    const QPointF shaft = to - QPointF(7, 0);
    p.drawLine(from, shaft);
    drawArrowHead(p, to, 0, 9, c.arrow);
}

// The turn: the sheet, the edge it turns over, the leaf it becomes half-way (beyond that edge,
// seen shortened as it stands up), and a curved arrow from the sheet over the edge.
void drawTurn(QPainter& p, const QPointF& topLeft, const StackMove& move, const Colours& c) {
    const QRectF sheet(topLeft, sheetSize(move));
    const bool side = turnsOverSideEdge(move);
    p.setPen(QPen(c.ink, 1.2));
    p.setBrush(c.paper);
    p.drawRect(sheet);

    // The leaf: its far edge nearer the eye, so a little longer.
    QPolygonF leaf;
    if (side) {
        const qreal w = sheet.width() * kLeaf;
        const qreal grow = sheet.height() * 0.06;
        leaf << sheet.topRight() << QPointF(sheet.right() + w, sheet.top() - grow)
             << QPointF(sheet.right() + w, sheet.bottom() + grow) << sheet.bottomRight();
    } else {
        const qreal h = sheet.height() * kLeaf;
        const qreal grow = sheet.width() * 0.06;
        leaf << sheet.topLeft() << sheet.topRight()
             << QPointF(sheet.right() + grow, sheet.top() - h)
             << QPointF(sheet.left() - grow, sheet.top() - h);
    }
    p.setPen(QPen(c.turn, 1.2, Qt::DashLine));
    p.setBrush(c.faint);
    p.drawPolygon(leaf);

    // The edge it turns over.
    p.setPen(QPen(c.turn, 4, Qt::SolidLine, Qt::RoundCap));
    if (side) {
        p.drawLine(sheet.topRight(), sheet.bottomRight());
    } else {
        p.drawLine(sheet.topLeft(), sheet.topRight());
    }

    // The arrow: from the sheet, over the edge, onto the leaf.
    QPainterPath path;
    QPointF end;
    QPointF control;
    if (side) {
        const qreal y = sheet.center().y();
        path.moveTo(sheet.left() + sheet.width() * 0.3, y);
        control = QPointF(sheet.right(), y - sheet.height() * 0.42);
        end = QPointF(sheet.right() + sheet.width() * kLeaf * 0.6, y - sheet.height() * 0.02);
    } else {
        const qreal x = sheet.center().x();
        path.moveTo(x, sheet.bottom() - sheet.height() * 0.3);
        control = QPointF(x + sheet.width() * 0.42, sheet.top());
        end = QPointF(x + sheet.width() * 0.02, sheet.top() - sheet.height() * kLeaf * 0.6);
    }
    path.quadTo(control, end);
    p.setPen(QPen(c.turn, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The shaft stops short of the tip, which the head takes.
    const qreal angle = std::atan2(end.y() - control.y(), end.x() - control.x());
    const QPointF shaftEnd = end - QPointF(std::cos(angle), std::sin(angle)) * 8;
    QPainterPath shaft;
    shaft.moveTo(path.elementAt(0));
    shaft.quadTo(control, shaftEnd);
    p.drawPath(shaft);
    drawArrowHead(p, end, angle, 11, c.turn);
}

// The top sheet of the stack in the input tray: printed side up shows its lines of text;
// printed side down is blank, a corner turned back shows the print beneath; unknown is a
// question mark.
void drawInputFace(QPainter& p, const QRectF& top, const StackMove& move, const Colours& c) {
    if (!move.printedSideUp) {
        QFont font = p.font();
        font.setPixelSize(qRound(std::min(top.width(), top.height()) * 0.6));
        font.setBold(true);
        p.setFont(font);
        p.setPen(c.turn);
        p.drawText(top, Qt::AlignCenter, QStringLiteral("?"));
        return;
    }
    if (*move.printedSideUp) {
        drawPrint(p, top, c, move.landscapeSheets);
        return;
    }
    // The corner turned back over the sheet: a triangle of the underside, printed.
    const qreal d = std::min(top.width(), top.height()) * 0.5;
    const QPointF corner = top.bottomRight();
    QPolygonF hole;
    hole << corner << corner - QPointF(d, 0) << corner - QPointF(0, d);
    p.setPen(Qt::NoPen);
    p.setBrush(c.tray);
    p.drawPolygon(hole);
    QPolygonF flap;
    flap << corner - QPointF(d, d) << corner - QPointF(d, 0) << corner - QPointF(0, d);
    p.setPen(QPen(c.ink, 1.2));
    p.setBrush(c.paper);
    p.drawPolygon(flap);
    p.save();
    QPainterPath clip;
    clip.addPolygon(flap);
    p.setClipPath(clip);
    drawPrint(p, QRectF(corner - QPointF(d, d), QSizeF(d * 2, d * 2)), c, false);
    p.restore();
    p.setPen(QPen(c.ink, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(flap);
}

void drawCaption(QPainter& p, const Scenes& scenes, const Scenes::Column& column,
                 const Colours& c) {
    p.setFont(captionFont(p.font()));
    p.setPen(c.ink);
    const QRectF box(column.left, scenes.sceneHeight + kCaptionGap, column.width,
                     scenes.size.height() - scenes.sceneHeight - kCaptionGap);
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, column.caption);
}

QString pictureDescription(const StackMove& move) {
    return QStringLiteral(
               "Рисунок: слева стопка в выходном лотке, посередине она переворачивается %1, "
               "справа стопка во входном лотке%2.")
        .arg(turnsOverSideEdge(move) ? QStringLiteral("через боковой край, как страница книги")
                                     : QStringLiteral("через верхний край, как лист календаря"),
             !move.printedSideUp ? QString()
             : *move.printedSideUp ? QStringLiteral(" напечатанной стороной вверх")
                                   : QStringLiteral(" напечатанной стороной вниз"));
}

}  // namespace

StackMovePicture::StackMovePicture(const StackMove& move, QWidget* parent)
    : QWidget(parent), m_move(move) {
    setObjectName(QStringLiteral("StackMovePicture"));
    setAccessibleName(stackMoveWords(move));
    setAccessibleDescription(pictureDescription(move));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Smaller, its captions would shrink below the size of the dialog's own text.
    setMinimumSize(Scenes(move, font()).outerSize().toSize());
}

QSize StackMovePicture::sizeHint() const {
    return (Scenes(m_move, font()).outerSize() * 1.5).toSize();
}

void StackMovePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Scenes scenes(m_move, font());
    const QSizeF size = scenes.outerSize();
    const qreal scale = std::min(width() / size.width(), height() / size.height());
    p.translate((width() - size.width() * scale) / 2, (height() - size.height() * scale) / 2);
    p.scale(scale, scale);
    p.translate(kBorder, kBorder);
    const Colours c(palette());
    const qreal middle = scenes.sceneHeight / 2;

    // The output tray, on the left.
    const QSizeF tray = scenes.output.scene;
    drawStackInTray(p, QPointF(scenes.output.sceneLeft(), middle - tray.height() / 2), m_move, c);
    drawCaption(p, scenes, scenes.output, c);

    // The turn, in the middle: the sheet low or left in its scene, the leaf beyond it.
    const QSizeF turn = scenes.turn.scene;
    const QSizeF sheet = sheetSize(m_move);
    drawTurn(p, QPointF(scenes.turn.sceneLeft(), middle + turn.height() / 2 - sheet.height()),
             m_move, c);
    drawCaption(p, scenes, scenes.turn, c);

    // The input tray, on the right.
    const QRectF top = drawStackInTray(
        p, QPointF(scenes.input.sceneLeft(), middle - tray.height() / 2), m_move, c);
    drawInputFace(p, top, m_move, c);
    drawCaption(p, scenes, scenes.input, c);

    drawStraightArrow(p, QPointF(scenes.output.sceneRight() + 6, middle),
                      QPointF(scenes.turn.sceneLeft() - 6, middle), c);
    drawStraightArrow(p, QPointF(scenes.turn.sceneRight() + 6, middle),
                      QPointF(scenes.input.sceneLeft() - 6, middle), c);
}

bool showStackMove(QWidget* parent, const QString& before, const StackMove& move,
                   const QString& after, const QString& continueText) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("StackMoveDialog"));
    dialog.setWindowTitle(QStringLiteral("Переложите стопку"));
    auto* layout = new QVBoxLayout(&dialog);

    const auto addText = [&](const QString& text, const QString& name) {
        if (text.isEmpty()) return;
        auto* label = new QLabel(text, &dialog);
        label->setObjectName(name);
        label->setWordWrap(true);
        layout->addWidget(label);
    };
    addText(before, QStringLiteral("StackMoveBefore"));
    layout->addWidget(new StackMovePicture(move, &dialog), 1);
    auto* words = new QLabel(stackMoveWords(move), &dialog);
    words->setObjectName(QStringLiteral("StackMoveWords"));
    words->setWordWrap(true);
    QFont bold = words->font();
    bold.setBold(true);
    words->setFont(bold);
    layout->addWidget(words);
    addText(after, QStringLiteral("StackMoveAfter"));

    auto* buttons = new QDialogButtonBox(&dialog);
    if (continueText.isEmpty()) {
        QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("OkButton"));
        ok->setDefault(true);
    } else {
        QPushButton* go = buttons->addButton(continueText, QDialogButtonBox::AcceptRole);
        go->setObjectName(QStringLiteral("ContinueButton"));
        go->setDefault(true);
        QPushButton* cancel =
            buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("CancelButton"));
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // Only a question can be declined: with one «OK», the move was shown either way.
    return dialog.exec() == QDialog::Accepted || continueText.isEmpty();
}

}  // namespace listoran::document
