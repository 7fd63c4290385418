// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names in the program's messages: an argument or a path in «», so that its start and end show
// even when it holds blanks.

#include <filesystem>
#include <string>
#include <string_view>

namespace listoran::cli {

// The text in «», every control character shown as '?', so that a message stays on one line.
std::string quotedText(std::string_view text);

inline std::string quotedPath(const std::filesystem::path& path) {
    return quotedText(path.native());
}

}  // namespace listoran::cli
