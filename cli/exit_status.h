// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exit statuses of listoran-layout, and the error that ends a job with one of them.

#include <stdexcept>
#include <string>

#include "sheets/sheet_error.h"

namespace listoran::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitWriteFailed = 1;  // the output could not be written
inline constexpr int kExitBadInput = 2;     // bad command line or unusable input file
inline constexpr int kExitPagesLost = 3;    // a two-sided job that would leave pages out
inline constexpr int kExitPrintFailed = 4;  // the printing system did not take the job
inline constexpr int kExitOutOfMemory = 5;  // memory ran short, whatever the input

// A job that cannot be done: the one-line message (without the program's name) and the status.
class JobError : public std::runtime_error {
public:
    JobError(int status, const std::string& message)
        : std::runtime_error(message), m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

// The status and the message of a failure of the sheets' work: the message gains the hint of
// the option that would have let an existing file be replaced.
JobError jobError(const sheets::SheetError& error);

}  // namespace listoran::cli
