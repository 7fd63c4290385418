// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Filled-in form fields on the sheets. A field prints as its widget's appearance, a small
// drawing of its own that joins its page's contents on the sheets. An appearance that the
// document has is kept, also where the document asks for appearances to be made again
// (/NeedAppearances): it shows the value in fonts that have its characters. A field without
// one gets one made by qpdf, which writes the value in its font's simple encoding (ASCII,
// WinAnsi or MacRoman) and puts "?" for every other character: one whose value has such
// characters, Cyrillic ones say, is left without, and the user is told.

#include <string>
#include <vector>

class QPDF;

namespace listoran::sheets {

// The full names of the printed fields whose values the sheets cannot show, in page order,
// each once: "Анкета.Фамилия".
std::vector<std::string> fieldsNotShown(QPDF& pdf);

// Makes the appearances that can be made for printed fields without one, and keeps every
// appearance there is; afterwards the document no longer asks for appearances to be made,
// so that its fields join their pages' contents as they are.
void makeFieldAppearances(QPDF& pdf);

}  // namespace listoran::sheets
