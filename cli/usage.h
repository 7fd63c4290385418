// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of --help and --version.

#include <string>

namespace listoran::cli {

std::string usageText();
std::string versionText();

}  // namespace listoran::cli
