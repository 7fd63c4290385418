// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The move of a stack of printed fronts for its backs, drawn and said: take the stack from the
// output tray, turn it over the edge its sheets fold on, put it into the input tray printed
// side up or down, as the printer's test found.

#include <QDialog>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "sheets/binding.h"
#include "sheets/manual_duplex.h"
#include "sheets/print_service.h"

namespace listoran::document {

struct StackMove {
    bool landscapeSheets = false;  // the sheets' pages stand across them, as the layout's do
    // The edge the stack turns over: TwoSidedLongEdge or TwoSidedShortEdge.
    sheets::JobSides edge = sheets::JobSides::TwoSidedLongEdge;
    // The input tray's side, as the printer's test found it; unset: the printer was not tested.
    std::optional<bool> printedSideUp;

    friend bool operator==(const StackMove&, const StackMove&) = default;
};

// The move for a two-sided layout and binding: the edge its fold needs (the backs' turn for the
// printer is done by the program, not by the stack).
StackMove stackMoveOf(std::int32_t pagesPerSheet, sheets::Binding binding,
                      const std::optional<sheets::ManualDuplex>& tested);
// The test's move: portrait sheets of one page a side, turned over their side edge.
StackMove testStackMove(bool printedSideUp);

// Its words, one or two sentences: «Возьмите стопку из выходного лотка, переверните её через
// длинный (боковой) край и положите во входной лоток напечатанной стороной вверх.»
QString stackMoveWords(const StackMove& move);

// The picture of the move: the stack in the output tray, its turn over the edge (the side edge
// as a book's page, the top edge as a calendar's), the stack in the input tray with its printed
// side up or down (unknown: a question mark on it), each with a caption. Drawn in the widget's
// palette colours and scaled to the widget; its accessible name is the move's words, its
// accessible description tells the picture.
class StackMovePicture : public QWidget {
public:
    explicit StackMovePicture(const StackMove& move, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StackMove m_move;
};

// A dialog (object name "StackMoveDialog") with `before` (what has happened, a QLabel
// "StackMoveBefore"), the picture (object name "StackMovePicture"), the move's words (a QLabel
// "StackMoveWords") and `after` (what comes next, "StackMoveAfter"); an empty text gets no
// label. With continueText: a default button of that text ("ContinueButton") and «Отмена»
// ("CancelButton"), true when the first was pressed, false for «Отмена» and Escape; without:
// one «OK» button ("OkButton"), true however it is closed.
bool showStackMove(QWidget* parent, const QString& before, const StackMove& move,
                   const QString& after, const QString& continueText = {});

}  // namespace listoran::document
