// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names from outside the program (file, folder and printer names), made fit to show on one
// line: the one rule for every name in a message, in the window and on the terminal.

#include <filesystem>
#include <string>
#include <string_view>

namespace listoran {

// The text with every control character (U+0000-U+001F, U+007F, U+0080-U+009F) and every byte
// that is no part of well-formed UTF-8 replaced by '?': a name with a line break stays on its
// line, and none can send a terminal a command.
std::string printable(std::string_view text);

// printable(text) in «», as the messages quote names and arguments: its start and end show even
// when it holds blanks.
std::string quotedText(std::string_view text);

inline std::string quotedPath(const std::filesystem::path& path) {
    return quotedText(path.native());
}

}  // namespace listoran
