// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted.h"

namespace listoran::cli {

// Wraps text in «», replacing control bytes; comparing as unsigned lets the bytes of UTF-8
// letters, 0x80 and above, through.
std::string quotedText(std::string_view text) {
    std::string out = "«";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    return out + "»";
}

}  // namespace listoran::cli
