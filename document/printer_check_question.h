// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer test's one question: what the back of the sheet that shows "1" shows. Each answer
// is a button with a picture of that back (the letter, its arrow, and where the "1"'s arrow
// points): "А" or "Б" with its arrow to the same or the opposite edge, or a letter printed over
// the "1" itself.

#include <QString>
#include <optional>

#include "sheets/manual_duplex.h"

class QWidget;

namespace listoran::document {

// The dialog's object name is "PrinterTestQuestion"; its answer buttons are "AnswerASame",
// "AnswerAOpposite", "AnswerBSame", "AnswerBOpposite" and "AnswerOverFront", with «Отмена»
// ("CancelButton"). Nothing when the user cancels (also with Escape). The first answer has the
// focus; Tab goes through the answers in this order, and Enter or the space bar picks one.
std::optional<sheets::TestAnswer> askPrinterTestAnswer(QWidget* parent, const QString& printer);

}  // namespace listoran::document
