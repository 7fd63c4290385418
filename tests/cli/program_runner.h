// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built listoran-layout as a child process and collects what it printed.

#include <filesystem>
#include <string>
#include <vector>

namespace listoran::cli::test {

struct RunResult {
    int status = -1;  // the exit status; 128 + the signal number if a signal ended it
    std::string out;
    std::string err;
};

struct RunSettings {
    std::filesystem::path workingDir;  // empty: the test's own
    bool closeStdout = false;          // start the program with standard output closed
    long fileSizeLimit = -1;           // bytes a file may grow to (RLIMIT_FSIZE); -1: no limit
};

RunResult runProgram(const std::vector<std::string>& args, const RunSettings& settings = {});

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace listoran::cli::test
