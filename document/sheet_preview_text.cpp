// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/sheet_preview_text.h"

#include <QStringList>
#include <cstdint>

#include "desktop/paper_texts.h"
#include "engine/core/printable_text.h"
#include "sheets/paper_size.h"
#include "sheets/paper_text.h"

namespace listoran::document {
namespace {

// Every cell of the side: those after its last page are blank.
QString pagesText(std::span<const Cell> cells, std::int32_t cellCount, std::int32_t documentPages) {
    // The second loop pads but nothing cuts: cells {16, 1} of a 16-page document with cellCount 4
    // give «16, 1, пусто, пусто», and a span longer than cellCount is listed whole.
    QStringList pages;
    for (const Cell& cell : cells) {
        // The test for an empty cell comes first, since only a filled one may be read. With 14
        // document pages, a cell holding 16 counts as blank.
        const bool page = cell && *cell <= documentPages;
        pages << (page ? QString::number(*cell) : QStringLiteral("пусто"));
    }
    while (pages.size() < cellCount) pages << QStringLiteral("пусто");
    return pages.join(QStringLiteral(", "));
}

}  // namespace

QString sheetText(const Job& job, std::int32_t documentPages, int sheet, int count,
                  std::span<const Cell> front, std::span<const Cell> back) {
    QString text = QStringLiteral("Лист %1 из %2 · страницы %3–%4")
                       .arg(sheet + 1)
                       .arg(count)
                       .arg(job.firstPage)
                       .arg(job.lastPage);
    const std::int32_t cells = pagesPerSide(job);
    text += QStringLiteral("\nЛицевая сторона: ") + pagesText(front, cells, documentPages);
    // An empty span means that there is no back at all; a back whose cells are all blank must
    // still pass those cells to get its line.
    if (!back.empty())
        text += QStringLiteral("\nОборотная сторона: ") + pagesText(back, cells, documentPages);
    return text;
}

QString lookText(const SheetLook& look, bool twoSided) {
    if (!look.print) {
        return QStringLiteral("Как при сохранении в PDF: %1, без полей")
            .arg(desktop::paperText(sheets::localePaperSize()));
    }
    const PrintSettings& print = *look.print;
    const sheets::SheetOptions options = print.options.forSheets(twoSided);
    // Both values go into one arg() call, so a "%2" inside the printer's name stays as it is
    // instead of being replaced by the paper.
    QString text = QStringLiteral("Как при печати на принтер %1: %2")
                       .arg(QString::fromStdString(quotedText(print.printer)),
                            desktop::paperText(options.paper));
    // Compared as written, not as a number, so a margin that would read as "0" is called «без
    // полей».
    text += sheets::millimetres(options.margin) == "0"
                ? QStringLiteral(", без полей")
                : QStringLiteral(", поля %1").arg(desktop::lengthText(options.margin));
    if (options.backsTurnedByHand()) {
        text += QStringLiteral(", оборотные стороны повёрнуты на 180°");
    }
    if (options.duplex) text += QStringLiteral(", обе стороны за один проход");
    return text;
}

QString tooSlowText(std::chrono::milliseconds limit) {
    // Rounded up to whole seconds: 1500 ms reads as 2, and 200 ms as 1 rather than 0.
    return QStringLiteral("не удалось показать за %1 с")
        .arg(std::chrono::ceil<std::chrono::seconds>(limit).count());
}

}  // namespace listoran::document
