// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Imposed sheets read back as the page numbers in their cells, for documents made with
// makeNumberedPdf: a sheet with page 16 in its left cell and page 1 in its right one reads
// "16|1", and a blank cell reads "-".

#include <QString>
#include <QStringList>
#include <filesystem>

#include "tests/support/numbered_pdf.h"

namespace windowdriver {

// Each page of the PDF, its `columns` cells from left to right.
inline QStringList sheetPages(const std::filesystem::path& pdf, int columns = 2) {
    QStringList sheets;
    for (const listoran::test::TextPage& page : listoran::test::readTextPages(pdf)) {
        QStringList cells(columns, QStringLiteral("-"));
        for (const listoran::test::PlacedWord& word : page.words) {
            const int cell = static_cast<int>((word.xMin + word.xMax) / 2 / (page.width / columns));
            cells[qBound(0, cell, columns - 1)] = QString::fromStdString(word.text);
        }
        sheets << cells.join(QLatin1Char('|'));
    }
    return sheets;
}

// The sheets a list's lines ("16,1," ...) stand for, pages past `documentPages` blank.
inline QStringList listedSheets(const QStringList& lines, int documentPages) {
    QStringList sheets;
    for (const QString& line : lines) {
        QStringList cells;
        for (const QString& page : line.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            cells << (page.toInt() > documentPages ? QStringLiteral("-") : page);
        }
        sheets << cells.join(QLatin1Char('|'));
    }
    return sheets;
}

}  // namespace windowdriver
