// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the engine tests.

#include <string>
#include <string_view>
#include <vector>

#include "engine/window/clipboard.h"
#include "engine/window/layout_list.h"

namespace listoran::test {

// ASCII text as a page field holds it.
inline std::u16string u16(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

inline std::vector<std::string> lines(const LayoutList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.emplace_back(list.text(i));
    return out;
}

// Splits "a / b / c" into lines; "empty" is a list without lines, "(one empty line)" one "".
inline std::vector<std::string> parseLines(const std::string& written) {
    if (written == "empty") return {};
    if (written == "(one empty line)") return {""};
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (true) {
        const auto sep = written.find(" / ", start);
        out.push_back(written.substr(start, sep - start));
        if (sep == std::string::npos) break;
        start = sep + 3;
    }
    return out;
}

class RecordingClipboard : public Clipboard {
public:
    void setText(const std::string& text) override {
        contents = text;
        ++writes;
    }
    std::string contents = "earlier text";
    int writes = 0;
};

}  // namespace listoran::test
