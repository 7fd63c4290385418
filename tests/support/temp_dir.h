// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh folder for one test.

#include <filesystem>
#include <string>
#include <vector>

namespace listoran::test {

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

// The names of what a folder holds, sorted: what a test left in it.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

}  // namespace listoran::test
