// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Temporary files that an interrupted run must not leave behind: SIGINT, SIGTERM, SIGHUP or
// SIGQUIT removes the temporary files of the documents being written before the signal ends
// the program as it would have without it. Work that must undo something first (a print job
// being sent) holds the signal meanwhile.

namespace listoran::cli {

// Watches the temporary names of every file written from now on (see temporary_names.h).
void removeTemporaryFilesOnSignal();

// For the life of the object (one at a time), the first of those signals does not end the program
// at once: it is kept for the work under way, which asks arrived() and stops in its own time. The
// owner then ends the program by it (endBySignal). A second signal ends the program at once.
class HeldSignal {
public:
    HeldSignal();
    ~HeldSignal();
    HeldSignal(const HeldSignal&) = delete;
    HeldSignal& operator=(const HeldSignal&) = delete;

    // The signal that came, or 0.
    int arrived() const;
};

// Ends the program by the signal, as the signal itself would have, once the temporary files are
// removed.
[[noreturn]] void endBySignal(int signal);

}  // namespace listoran::cli
