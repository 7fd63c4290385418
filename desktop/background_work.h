// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Long work on a document (opening, saving, printing) runs on a thread of its own while the
// window keeps repainting. A progress dialog appears once it has taken half a second, and its
// «Отмена» asks the work to stop; until the work has ended, the window takes no input.

#include <QString>
#include <functional>

#include "sheets/progress.h"

class QWidget;

namespace listoran::desktop {

// The work: returns false when it was cancelled through its progress callback.
using Work = std::function<bool(const sheets::Progress& progress)>;

// Runs the work and waits for it, handling the window's events meanwhile. Returns false when
// it was cancelled; an error it raised is raised again here.
bool runInBackground(QWidget* window, const QString& label, const Work& work);

}  // namespace listoran::desktop
