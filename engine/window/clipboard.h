// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a copy puts its text: the system clipboard in the window, a recorder in tests.

#include <string>

namespace listoran {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's whole contents by one plain text. An error it raises ends the
    // copy and leaves the lists and their selections as they were.
    virtual void setText(const std::string& text) = 0;
};

}  // namespace listoran
