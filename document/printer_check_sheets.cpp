// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/printer_check_sheets.h"

#include <QBuffer>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>
#include <algorithm>
#include <stdexcept>

namespace listoran::document {

namespace {

// Draws the test's two PDF documents, the fronts "1" and "2" and the backs "А" and "Б", and
// returns their bytes. Both go through testDocument(), which gives each page an instruction, a
// large centred character and an arrow. The places are fractions of the page shared with the
// pictures of the question dialog, so a change to them moves both.
struct TestPage {
    QString character;
    QString instruction;
};

void drawArrowUp(QPainter& p, const QRectF& page) {
    const qreal x = page.width() * kTestArrowX;
    const qreal tail = page.height() * kTestArrowTailY;
    const qreal tip = page.height() * kTestArrowTipY;
    const qreal width = page.width() * 0.014;
    const qreal head = page.width() * 0.06;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The shaft starts at 0.9 of the head's length, so the two overlap without a gap. On a page
    // 600 points wide the head is 36 long and the shaft begins 32.4 below the tip.
    p.drawRect(QRectF(x - width / 2, tip + head * 0.9, width, tail - tip - head * 0.9));
    QPolygonF arrowHead;
    arrowHead << QPointF(x, tip) << QPointF(x - head * 0.55, tip + head)
              << QPointF(x + head * 0.55, tip + head);
    p.drawPolygon(arrowHead);
}

// The pages, upright on the paper, one after another.
std::string testDocument(const sheets::PaperSize& paper, const QString& title,
                         const std::initializer_list<TestPage>& pages) {
    // A paper given sideways is stood upright: 842 by 595 becomes 595 wide and 842 high.
    const qreal width = std::min(paper.width, paper.height);
    const qreal height = std::max(paper.width, paper.height);
    // Testing the smaller side catches a zero or negative value in either; the negated form also
    // refuses a NaN width.
    if (!(width > 0)) throw std::invalid_argument("printer test: paper without a size");

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Листоран"));
    // A resolution of 72 makes the painter's units the paper's points.
    writer.setResolution(72);
    writer.setPageSize(
        QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch));
    // Without margins the painter's origin is the paper's corner, so the fractions count from the
    // real edges.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));

    QPainter p(&writer);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(0, 0, width, height);
    bool first = true;
    for (const TestPage& testPage : pages) {
        // The painter opens the first page itself; a newPage() before it would put out a blank
        // sheet.
        if (!first) writer.newPage();
        first = false;

        QFont font(QStringLiteral("Liberation Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(std::max(8, qRound(height * 0.015)));
        p.setFont(font);
        p.setPen(Qt::black);
        // The instruction's lines stand around kTestLineY, clear of the edge a printer cannot
        // print on.
        const qreal side = width * 0.08;
        const QRectF room(side, 0, width - 2 * side, height);
        // Only measures the wrapped text. The rectangle is then moved, not resized, so the lines
        // break the same way when drawn.
        QRectF lines =
            p.boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, testPage.instruction);
        lines.moveCenter(QPointF(width / 2, height * kTestLineY));
        p.drawText(lines, Qt::AlignHCenter | Qt::TextWordWrap, testPage.instruction);

        QFont large = font;
        large.setPixelSize(qRound(height * kTestCharacterHeight));
        large.setBold(true);
        p.setFont(large);
        p.drawText(page, Qt::AlignCenter, testPage.character);

        drawArrowUp(p, page);
    }
    // Finishes the PDF; read before this, the buffer would hold an incomplete document.
    p.end();
    return buffer.data().toStdString();
}

}  // namespace

std::string printerTestFronts(const sheets::PaperSize& paper) {
    const QString instruction = QStringLiteral(
        "Проверка принтера, лист %1 из 2. Когда выйдут оба листа, вернитесь к программе: она "
        "покажет, как положить стопку обратно в принтер. Стрелка указывает на этот край.");
    return testDocument(
        paper, QStringLiteral("Проверка принтера: лицевые стороны"),
        {{QStringLiteral("1"), instruction.arg(1)}, {QStringLiteral("2"), instruction.arg(2)}});
}

// Which letter lands behind the "1" shows the order in which the sheets were taken. Both pages
// carry the same instruction, as neither can know its front.
std::string printerTestBacks(const sheets::PaperSize& paper) {
    const QString instruction = QStringLiteral(
        "Оборот листа. Посмотрите лист с цифрой «1» на просвет: какая буква на его обороте и "
        "куда указывает её стрелка — к тому же краю, что стрелка у «1», или к противоположному. "
        "Ответьте на вопрос программы.");
    return testDocument(paper, QStringLiteral("Проверка принтера: оборотные стороны"),
                        {{QStringLiteral("А"), instruction}, {QStringLiteral("Б"), instruction}});
}

}  // namespace listoran::document
