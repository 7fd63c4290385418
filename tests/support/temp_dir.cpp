// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace listoran::test {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "listoran-test-XXXXXX").string();
    // mkdtemp creates the folder and writes its final name over the X's in this same buffer, so
    // the string must be writable.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error_code, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order; sorting makes the result comparable with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace listoran::test
