// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing the backs by hand: how a printer takes back the stack of its printed fronts. No
// printer says so itself; a test of two sheets finds it out. The fronts of two sheets, a large
// "1" and "2" with an arrow to one edge, are printed; the stack is turned over the edge of one
// page a side (a book page's side edge) and put back; their backs, "А" and "Б" with an arrow,
// are printed; the user says what the back of the "1" shows.
//
// What the stack's move does with the order and the turn does not depend on the edge it is
// turned over: every layout's move turns it over the edge its fold needs, so what the test
// finds holds for all of them.

#include <optional>

namespace listoran::sheets {

// The order of a backs job, as the stack of fronts goes back into the printer.
enum class BacksOrder {
    Reverse,  // the last sheet's back first: the back list's own order
    Same,     // the first sheet's back first, as the fronts came
};

// What the test found for one printer.
struct ManualDuplex {
    // The stack goes into the input tray with its printed side up; else down.
    bool printedSideUp = true;
    BacksOrder order = BacksOrder::Reverse;
    bool turnBacks = false;  // the backs are printed turned by 180°

    friend bool operator==(const ManualDuplex&, const ManualDuplex&) = default;
};

// The user's answer about the back of the sheet that shows "1".
enum class TestAnswer {
    LetterASameEdge,      // "А", its arrow to the edge that the "1"'s arrow points to
    LetterAOppositeEdge,  // "А", its arrow to the opposite edge
    LetterBSameEdge,
    LetterBOppositeEdge,
    // A letter printed over the "1": the stack went back the wrong side up.
    PrintedOverFront,
};

// What a test run with the stack put back `tried` says about the printer: "А" behind the "1"
// means the first back printed meets the first front (the same order), "Б" the reverse; an
// arrow to the opposite edge means the backs must be turned. Nothing for PrintedOverFront: the
// test repeats with the other side up (see otherSideUp).
std::optional<ManualDuplex> learnedFrom(const ManualDuplex& tried, TestAnswer answer);

// The same guess with the stack put back the other side up.
ManualDuplex otherSideUp(ManualDuplex tried);

}  // namespace listoran::sheets
