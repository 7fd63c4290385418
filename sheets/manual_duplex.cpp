// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/manual_duplex.h"

namespace listoran::sheets {

// The letter in the answer sets the order and the arrow sets the turn, while printedSideUp is
// carried over from the guess that was tried.
std::optional<ManualDuplex> learnedFrom(const ManualDuplex& tried, TestAnswer answer) {
    ManualDuplex learned = tried;
    switch (answer) {
        case TestAnswer::LetterASameEdge:
        case TestAnswer::LetterAOppositeEdge:
            learned.order = BacksOrder::Same;
            break;
        case TestAnswer::LetterBSameEdge:
        case TestAnswer::LetterBOppositeEdge:
            learned.order = BacksOrder::Reverse;
            break;
        case TestAnswer::PrintedOverFront:
            return std::nullopt;
    }
    // Set for every letter, so a turn in the guess does not linger: LetterBSameEdge gives false
    // even if tried had true.
    learned.turnBacks =
        answer == TestAnswer::LetterAOppositeEdge || answer == TestAnswer::LetterBOppositeEdge;
    return learned;
}

ManualDuplex otherSideUp(ManualDuplex tried) {
    tried.printedSideUp = !tried.printedSideUp;
    return tried;
}

}  // namespace listoran::sheets
