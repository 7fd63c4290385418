// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Temporary files that an interrupted run must not leave behind: SIGINT, SIGTERM, SIGHUP or
// SIGQUIT removes the temporary files of the documents being written before the signal ends
// the program as it would have without it.

namespace listoran::cli {

// Watches the temporary names of every file written from now on (see temporary_names.h).
void removeTemporaryFilesOnSignal();

}  // namespace listoran::cli
