// SPDX-License-Identifier: GPL-3.0-or-later
#include "temp_dir.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace listoran::test {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "listoran-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace listoran::test
