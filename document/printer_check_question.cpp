// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/printer_check_question.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/printer_check_sheets.h"

namespace listoran::document {

namespace {

using sheets::TestAnswer;

// The picture of a back: an upright sheet as the user holds it, its letter readable.
constexpr QSize kIconSize(104, 147);

// A character centred on a point, as an outline.
QPainterPath characterPath(const QString& character, const QFont& font, const QPointF& centre) {
    QPainterPath path;
    path.addText(0, 0, font, character);
    return path.translated(centre - path.boundingRect().center());
}

// An arrow along x from tailY to tipY, in the sheet's own coordinates.
void drawArrow(QPainter& p, const QRectF& sheet, double x, double tailY, double tipY,
               const QPen& pen) {
    const QPointF tail(sheet.left() + x * sheet.width(), sheet.top() + tailY * sheet.height());
    const QPointF tip(sheet.left() + x * sheet.width(), sheet.top() + tipY * sheet.height());
    const qreal head = sheet.width() * 0.09;
    const qreal towards = tipY < tailY ? 1 : -1;  // from the tip back along the shaft, y down
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawLine(tail, tip);
    p.drawLine(tip, tip + QPointF(-head * 0.7, towards * head));
    p.drawLine(tip, tip + QPointF(head * 0.7, towards * head));
}

// The back of the sheet with the "1", as it is held to the light: the letter and its arrow
// printed, the "1" and its arrow seen through the paper, mirrored (dashed). For a letter
// printed over the "1", the front itself.
QPixmap answerPicture(TestAnswer answer, const QPalette& palette, qreal pixelRatio) {
    QPixmap pixmap(kIconSize * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF sheet(QPointF(2, 2), QSizeF(kIconSize) - QSizeF(4, 4));
    const QColor ink = palette.color(QPalette::Text);
    QColor seenThrough = ink;
    seenThrough.setAlphaF(0.5);
    p.setPen(QPen(palette.color(QPalette::WindowText), 1.2));
    p.setBrush(palette.color(QPalette::Base));
    p.drawRect(sheet);

    // The line of instruction at the top edge, as a stroke.
    QColor lineColour = ink;
    lineColour.setAlphaF(0.6);
    const auto drawLine = [&](const QPen& pen) {
        const qreal y = sheet.top() + sheet.height() * kTestLineY;
        p.setPen(pen);
        p.drawLine(QPointF(sheet.left() + sheet.width() * 0.15, y),
                   QPointF(sheet.right() - sheet.width() * 0.15, y));
    };

    QFont font;
    font.setPixelSize(qRound(sheet.height() * kTestCharacterHeight));
    const QPointF centre = sheet.center();
    const bool letterA = answer == TestAnswer::LetterASameEdge ||
                         answer == TestAnswer::LetterAOppositeEdge ||
                         answer == TestAnswer::PrintedOverFront;
    const QString letter = letterA ? QStringLiteral("А") : QStringLiteral("Б");
    const QPen solid(ink, 2.2, Qt::SolidLine, Qt::RoundCap);

    if (answer == TestAnswer::PrintedOverFront) {
        // Both on one side, one over the other.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(characterPath(QStringLiteral("1"), font, centre));
        QColor second = palette.color(QPalette::Highlight);
        second.setAlphaF(0.85);
        p.setBrush(second);
        p.drawPath(characterPath(letter, font, centre));
        drawArrow(p, sheet, kTestArrowX, kTestArrowTailY, kTestArrowTipY, solid);
        drawLine(QPen(lineColour, 1.6));
        return pixmap;
    }

    // Seen through: mirrored left to right when the arrows point to one edge, top to bottom
    // when they point to opposite edges.
    const bool sameEdge =
        answer == TestAnswer::LetterASameEdge || answer == TestAnswer::LetterBSameEdge;
    const QPen dashed(seenThrough, 1.6, Qt::DashLine, Qt::RoundCap);
    p.save();
    p.translate(centre);
    p.scale(sameEdge ? -1 : 1, sameEdge ? 1 : -1);
    p.translate(-centre);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawPath(characterPath(QStringLiteral("1"), font, centre));
    drawArrow(p, sheet, kTestArrowX, kTestArrowTailY, kTestArrowTipY, dashed);
    drawLine(dashed);
    p.restore();

    drawLine(QPen(lineColour, 1.6));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(characterPath(letter, font, centre));
    drawArrow(p, sheet, kTestArrowX, kTestArrowTailY, kTestArrowTipY, solid);
    return pixmap;
}

// An answer: Enter and the space bar press it, as they press a push button.
class AnswerButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            animateClick();
            return;
        }
        QToolButton::keyPressEvent(event);
    }
};

struct AnswerChoice {
    sheets::TestAnswer answer;
    const char* name;
    const char* shown;
};

constexpr AnswerChoice kAnswers[] = {
    {sheets::TestAnswer::LetterASameEdge, "AnswerASame", "«А», стрелки\nв одну сторону"},
    {sheets::TestAnswer::LetterAOppositeEdge, "AnswerAOpposite", "«А», стрелки\nв разные стороны"},
    {sheets::TestAnswer::LetterBSameEdge, "AnswerBSame", "«Б», стрелки\nв одну сторону"},
    {sheets::TestAnswer::LetterBOppositeEdge, "AnswerBOpposite", "«Б», стрелки\nв разные стороны"},
    {sheets::TestAnswer::PrintedOverFront, "AnswerOverFront", "Буква напечатана\nповерх «1»"},
};

}  // namespace

std::optional<sheets::TestAnswer> askPrinterTestAnswer(QWidget* parent, const QString& printer) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PrinterTestQuestion"));
    dialog.setWindowTitle(QStringLiteral("Проверка принтера"));
    auto* layout = new QVBoxLayout(&dialog);

    auto* question =
        new QLabel(QStringLiteral("Что напечатано на обороте листа с цифрой «1»?"), &dialog);
    question->setObjectName(QStringLiteral("QuestionText"));
    QFont bold = question->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    question->setFont(bold);
    question->setWordWrap(true);
    layout->addWidget(question);

    auto* hint = new QLabel(
        QStringLiteral("Принтер «%1». Поверните лист оборотом к себе так, чтобы буква читалась, и "
                       "посмотрите на просвет: цифра «1» и её стрелка видны сквозь бумагу "
                       "(на рисунках — пунктиром). Куда указывают стрелка буквы и стрелка "
                       "«1» — к одному краю листа или к противоположным? Выберите рисунок, "
                       "похожий на ваш лист.")
            .arg(printer),
        &dialog);
    hint->setObjectName(QStringLiteral("QuestionHint"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* answers = new QHBoxLayout;
    std::optional<sheets::TestAnswer> chosen;
    for (const AnswerChoice& choice : kAnswers) {
        auto* button = new AnswerButton(&dialog);
        button->setObjectName(QString::fromLatin1(choice.name));
        const QString shown = QString::fromUtf8(choice.shown);
        button->setText(shown);
        button->setAccessibleName(QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(answerPicture(choice.answer, dialog.palette(), dialog.devicePixelRatioF()));
        button->setIconSize(kIconSize);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        button->setFocusPolicy(Qt::StrongFocus);  // reached by Tab
        QObject::connect(button, &QToolButton::clicked, &dialog, [&dialog, &chosen, choice] {
            chosen = choice.answer;
            dialog.accept();
        });
        answers->addWidget(button);
    }
    layout->addLayout(answers);

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // No default button: Enter presses the answer that has the focus, and no other.
    cancel->setAutoDefault(false);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    dialog.findChild<QToolButton*>(QStringLiteral("AnswerASame"))->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return chosen;
}

}  // namespace listoran::document
