// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the document tests use it: on the screen and active, working on documents
// through the module's code linked into the test instead of the module loaded from disk.

#include <memory>

#include "tests/support/main_window_controls.h"
#include "tests/support/temp_dir.h"
#include "ui/main_window.h"

namespace windowdriver {

// Makes and shows the window and the driver of its controls; returns whether the window
// became the active one.
bool showDocumentWindow(std::unique_ptr<TForm1>& form,
                        std::unique_ptr<MainWindowControls>& controls);

// Opens a 16-page document of numbered A4 pages made in `folder` and builds its lists as a
// two-sided booklet of four pages per sheet; false when the fronts are not those expected.
bool buildBooklet(TForm1& form, const MainWindowControls& controls,
                  const listoran::test::TempDir& folder);

}  // namespace windowdriver
