// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview's words: what a sheet holds, for the eye and for a screen reader, and what its
// sheets are made as.
//
//   Лист 1 из 4 · страницы 1–16
//   Лицевая сторона: 16, 1
//   Оборотная сторона: 2, 15

#include <QString>
#include <chrono>
#include <cstdint>
#include <span>

#include "document/document_module.h"

namespace listoran::document {

// Sheet `sheet` (from 0) of `count` of the job, its front's and its back's pages in the order
// they fill the cells, blank cells (those after the side's last page, and pages past the
// document's `documentPages`, too) as «пусто»; no line of the back for a sheet without one.
QString sheetText(const Job& job, std::int32_t documentPages, int sheet, int count,
                  std::span<const Cell> front, std::span<const Cell> back);

// What the sheets are made as: «Как при печати на принтер «X»: A4 (210 × 297 мм), поля 5 мм»,
// with turned backs and both sides in one pass where they apply, else «Как при сохранении в
// PDF: …, без полей» on the paper of the user's locale.
QString lookText(const SheetLook& look, bool twoSided);

// In place of a side's picture not drawn within `limit`: «не удалось показать за 10 с».
QString tooSlowText(std::chrono::milliseconds limit);

}  // namespace listoran::document
