// SPDX-License-Identifier: GPL-3.0-or-later
#include "stack_move.h"

// Stand-in until the pictures are drawn.
namespace listoran::document {

StackMove stackMoveOf(std::int32_t, sheets::Binding, const std::optional<sheets::ManualDuplex>&) {
    return {};
}
StackMove testStackMove(bool printedSideUp) { return {false, {}, printedSideUp}; }
QString stackMoveWords(const StackMove&) { return {}; }
StackMovePicture::StackMovePicture(const StackMove& move, QWidget* parent)
    : QWidget(parent), m_move(move) {}
QSize StackMovePicture::sizeHint() const { return {}; }
void StackMovePicture::paintEvent(QPaintEvent*) {}
bool showStackMove(QWidget*, const QString&, const StackMove&, const QString&, const QString&) {
    return true;
}

}  // namespace listoran::document
