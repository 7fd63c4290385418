// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds and loads the document module (listoran-document.so) on first use: where it is
// installed relative to the program, or beside the program in the build tree.

#include "document/document_module.h"

namespace documentmodule {

// The module, loaded once and kept until the program ends. Raises std::runtime_error with a
// message for the user when it cannot be found or loaded.
listoran::document::Module& load();
// The module when it has been loaded, else null.
listoran::document::Module* loaded();

}  // namespace documentmodule
