// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edge a two-sided booklet is bound along, as it is read: which decides where the pages of
// a side stand on the sheet and over which edge the sheet turns to its back.

#include <optional>
#include <string_view>

namespace listoran::sheets {

enum class Binding {
    Left,   // read left to right, as most books
    Right,  // read right to left: the booklet mirrored, sheet 1's front shows 1 on the left
    Top,    // bound along the pages' top edge, as calendars: wide pages fill the sheet
};

// "left", "right" or "top", as the command line takes them; nothing for another word.
std::optional<Binding> parseBinding(std::string_view word);
std::string_view bindingWord(Binding binding);

// The edge a document's sheets start from once it is opened, and why, when the program chose
// it. A booklet of mostly wide pages is read turned up like a calendar, bound at their top
// edge, so that two of them fill a sheet; any other keeps the edge the user chose, without a
// reason.
struct DocumentBinding {
    Binding binding;
    std::string_view reason;  // a sentence for the user; empty for the user's own choice
};
DocumentBinding documentBinding(bool mostPagesLandscape, Binding chosen);

}  // namespace listoran::sheets
