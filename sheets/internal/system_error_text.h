// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an errno value means, in the language of the program's messages.

#include <string>

namespace listoran::sheets {

std::string systemErrorText(int errorNumber);

}  // namespace listoran::sheets
