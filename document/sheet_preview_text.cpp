// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet_preview_text.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <cstdint>

#include "paper_size.h"
#include "printable_text.h"

namespace listoran::document {
namespace {

// Every cell of the side: those after its last page are blank.
QString pagesText(std::span<const Cell> cells, std::int32_t cellCount, std::int32_t documentPages) {
    QStringList pages;
    for (const Cell& cell : cells) {
        const bool page = cell && *cell <= documentPages;
        pages << (page ? QString::number(*cell) : QStringLiteral("пусто"));
    }
    while (pages.size() < cellCount) pages << QStringLiteral("пусто");
    return pages.join(QStringLiteral(", "));
}

// Millimetres to a tenth, with the Russian decimal comma: «5», «4,2».
QString millimetres(double points) {
    const double mm = std::round(points / sheets::kPointsPerMm * 10) / 10;
    return QLocale(QLocale::Russian).toString(mm, 'f', mm == std::floor(mm) ? 0 : 1);
}

QString paperText(const sheets::PaperSize& size) {
    const sheets::PaperSize turned{size.height, size.width};
    for (const sheets::OfferedPaper& offered : sheets::kOfferedPapers) {
        if (sheets::samePaper(offered.size, size) || sheets::samePaper(offered.size, turned)) {
            return QString::fromUtf8(offered.shown.data(), qsizetype(offered.shown.size()));
        }
    }
    return QStringLiteral("%1 × %2 мм").arg(millimetres(size.width), millimetres(size.height));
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
    if (!back.empty())
        text += QStringLiteral("\nОборотная сторона: ") + pagesText(back, cells, documentPages);
    return text;
}

QString lookText(const SheetLook& look, bool twoSided) {
    if (!look.print) {
        return QStringLiteral("Как при сохранении в PDF: %1, без полей")
            .arg(paperText(sheets::localePaperSize()));
    }
    const PrintSettings& print = *look.print;
    QString text = QStringLiteral("Как при печати на принтер %1: %2")
                       .arg(QString::fromStdString(quotedText(print.printer)),
                            paperText({print.paperWidth, print.paperHeight}));
    const QString margin = millimetres(print.margin);
    text += margin == QStringLiteral("0") ? QStringLiteral(", без полей")
                                          : QStringLiteral(", поля %1 мм").arg(margin);
    const bool duplex = twoSided && print.duplex;
    if (twoSided && print.turnBacks && !duplex) {
        text += QStringLiteral(", оборотные стороны повёрнуты на 180°");
    }
    if (duplex) text += QStringLiteral(", обе стороны за один проход");
    return text;
}

}  // namespace listoran::document
