// SPDX-License-Identifier: GPL-3.0-or-later
// Names made fit to print: control characters and broken UTF-8 masked, every other character
// kept as it is.

#include "engine/core/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace listoran {
namespace {

// Runs a table of texts through printable and compares the masked result. A control character
// costs one question mark however many bytes it has, so the two-byte U+0085 gives one, while a
// broken sequence costs one per byte, so E0 80 AF gives three.
TEST(Printable, MasksControlsAndBrokenSequencesOnly) {
    struct Case {
        const char* name;
        // A std::string, not a pointer, because one case holds a NUL in the middle and passes its
        // length of 8 explicitly.
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"Latin and Cyrillic", "book-книга.pdf", "book-книга.pdf"},
        {"four-byte characters", "\U0001F4D6 \U0010FFFF", "\U0001F4D6 \U0010FFFF"},
        {"a no-break space, the first character after the C1 controls", "a\u00A0b", "a\u00A0b"},
        {"line breaks and tabs", "a\nb\r\nc\td", "a?b??c?d"},
        {"NUL, ESC and DEL", std::string("a\0b\x1b[0m\x7f", 8), "a?b?[0m?"},
        {"C1 controls: NEL, CSI, the last one", "a\u0085b\u009Bc\u009F", "a?b?c?"},
        {"raw C1 bytes, not UTF-8", "a\x85z\x9bz", "a?z?z"},
        {"an overlong slash", "a\xC0\xAFz", "a??z"},
        {"an overlong three-byte form", "\xE0\x80\xAF", "???"},
        {"a surrogate", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"cut off at the end", "ok\xE2\x82", "ok??"},
        {"a continuation byte alone", "\x80", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printable(c.text), c.shown);
    }
    // quotedText masks in the same way before it adds the quotation marks.
    EXPECT_EQ(quotedText("a\nb"), "«a?b»");
}

}  // namespace
}  // namespace listoran
