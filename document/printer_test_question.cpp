// SPDX-License-Identifier: GPL-3.0-or-later
#include "printer_test_question.h"

// Stand-in until the question is drawn.
namespace listoran::document {

std::optional<sheets::TestAnswer> askPrinterTestAnswer(QWidget*, const QString&) { return {}; }

}  // namespace listoran::document
