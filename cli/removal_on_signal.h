// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Temporary files that an interrupted run must not leave behind: while a RemovalOnSignal lives,
// SIGINT, SIGTERM or SIGHUP removes its file before the signal ends the program as it would
// have without it.

#include <string>

namespace listoran::cli {

// SIGINT, SIGTERM and SIGHUP wait while one lives: create or rename a file and (un)register
// its name within one, so that no signal falls between the two.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

class RemovalOnSignal {
public:
    explicit RemovalOnSignal(std::string path);
    ~RemovalOnSignal();
    RemovalOnSignal(const RemovalOnSignal&) = delete;
    RemovalOnSignal& operator=(const RemovalOnSignal&) = delete;

private:
    std::string m_path;
};

}  // namespace listoran::cli
