// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built listoran-layout as a child process and collects what it printed.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace listoran::test {

struct RunResult {
    int status = -1;  // the exit status; 128 + the signal number if a signal ended it
    std::string out;
    std::string err;
};

struct RunSettings {
    std::filesystem::path workingDir;  // empty: the test's own
    bool closeStdout = false;          // start the program with standard output closed
    std::filesystem::path stdoutFile;  // not empty: standard output goes to this file
    bool stdoutReaderGone = false;     // standard output is a pipe that nobody reads any more
    long fileSizeLimit = -1;           // bytes a file may grow to (RLIMIT_FSIZE); -1: no limit
    unsigned timeLimit = 0;            // seconds until SIGALRM ends the program; 0: none
    long memoryLimit = -1;             // bytes of address space (RLIMIT_AS); -1: no limit
    // A command that runs the program, its arguments before the program's path; searched for
    // in PATH. Empty: the program is run directly.
    std::vector<std::string> launcher;
};

// The program, started and running until wait() collects it.
class RunningProgram {
public:
    RunningProgram(const std::vector<std::string>& args, const RunSettings& settings = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    int pid() const { return m_pid; }
    // Reads the program's output until it ends, and collects it.
    RunResult wait();

private:
    int m_pid = -1;
    int m_out = -1;
    int m_err = -1;
};

RunResult runProgram(const std::vector<std::string>& args, const RunSettings& settings = {});

}  // namespace listoran::test
