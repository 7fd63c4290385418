// SPDX-License-Identifier: GPL-3.0-or-later
// Coverage-guided fuzzer for the window's logic: the input bytes are a session of user actions on
// a MainWindowLogic, and after every step the rules that must always hold are checked.
//
// Input format, read byte by byte until the input ends:
//   action byte A: bit 0 picks the field (0 first page, 1 last page); (A >> 1) % 8 is the action:
//     0, 1  type one key (next byte K: the key kKeys[K % keys], with the locale's decimal
//           separator kSeparators[K / keys % 3])
//     2     paste a text at the end (next bytes: see Input::text)
//     3     replace the whole text, as typing over a selection, cutting or deleting does; the
//           field gets what the widget keeps of the edit
//     4, 5  arrow up / arrow down
//     6     leave the field
//     7     check a radio button (next byte % 5: one-sided, two-sided, 2, 4, 8 per sheet)
//   follow-up byte F, each bit a step done after the action, in this order:
//     0 build, 1 toggle front lines, 2 toggle back lines (next byte: how many and which),
//     3 select all fronts, 4 select all backs, 5 mirror front to back, 6 mirror back to front,
//     7 compose both copy texts and copy them
//   A build of a large job (more than kLargeJob pages) reads one more byte and is made only
//   when that byte is kLargeJobMark; the session then ends after the steps of F.
// A step the window would not allow (a disabled button or panel) is skipped.

#include <cinttypes>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/layout.h"
#include "engine/core/layout_text.h"
#include "engine/window/main_window_logic.h"

namespace {

using listoran::LayoutList;
using listoran::MainWindowLogic;
using listoran::ResultPanel;
using listoran::Side;
using listoran::SpinField;

// A field's text for a report: ASCII as it is, any other unit as \uXXXX.
std::string shown(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char escaped[12];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    return out;
}

// The number the field shows after the program wrote it.
std::u16string numberText(std::int64_t v) {
    const std::string digits = std::to_string(v);
    return {digits.begin(), digits.end()};
}

[[noreturn]] void fail(const MainWindowLogic& w, const char* what, ...) {
    std::va_list args;
    va_start(args, what);
    std::fputs("INVARIANT BROKEN: ", stderr);
    std::vfprintf(stderr, what, args);
    va_end(args);
    std::fprintf(stderr,
                 "\n  first page \"%s\" (value %" PRId32 ", limits %" PRId32 "..%" PRId32
                 "), last page \"%s\" (value %" PRId32 ", limits %" PRId32 "..%" PRId32
                 ", step %" PRId32
                 ")\n  two-sided %d, per sheet %d/%d/%d, Label4 %s, Label12 %s,"
                 " build enabled %d, lines %d/%d\n",
                 shown(w.SpinEdit1.text()).c_str(), w.SpinEdit1.Value(), w.SpinEdit1.MinValue(),
                 w.SpinEdit1.MaxValue(), shown(w.SpinEdit2.text()).c_str(), w.SpinEdit2.Value(),
                 w.SpinEdit2.MinValue(), w.SpinEdit2.MaxValue(), w.SpinEdit2.Increment(),
                 w.RadioButton2.Checked(), w.RadioButton3.Checked(), w.RadioButton4.Checked(),
                 w.RadioButton5.Checked(), w.Label4.c_str(), w.Label12.c_str(), w.Button2Enabled,
                 w.results.front.list.count(), w.results.back.list.count());
    __builtin_trap();
}

#define EXPECT(w, cond, ...)                 \
    do {                                     \
        if (!(cond)) fail((w), __VA_ARGS__); \
    } while (0)

class RecordingClipboard : public listoran::Clipboard {
public:
    void setText(const std::string& text) override {
        contents = text;
        ++writes;
    }
    std::string contents;
    int writes = 0;
};

// The keys a user can press in a page field: accepted ones, refused ones, control keys.
// clang-format off
constexpr char16_t kKeys[] = {
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u'+', u'-', u'.', u',',
    8 /* Backspace */, 13 /* Enter */, 3 /* Ctrl+C */, 22 /* Ctrl+V */, 24 /* Ctrl+X */,
    27 /* Esc */, u'a', u'e', u' ', u'$', u'x', u'\u0663' /* Arabic-Indic 3 */,
    u'\uFF11' /* full-width 1 */, u'Ж', 127, u'\u066B' /* Arabic decimal separator */,
};
// clang-format on

// The locale's decimal separator: a point, a comma, or the Arabic one.
constexpr char16_t kSeparators[] = {u'.', u',', u'\u066B'};

// Texts a user might paste: numbers in other notations and scripts, signs, blanks, overlong,
// characters of two units, and the two halves of one in the wrong order.
// clang-format off
const char16_t* const kTexts[] = {
    u"", u"-", u"+", u" 7", u"$1F", u"0x10", u"1e3", u"\u0663", u"\uFF11\uFF12", u"5000",
    u"2147483648", u"+-3", u"007", u"1.5", u"1,5", u"-0", u"+12", u"999", u"1000", u"9999", u"-999",
    u"16", u"8", u"4", u"2", u"1", u"0", u"13", u"99999999999", u"\xDFCF\xD835", u"12 ",
    u"\U0001D7CF\U0001D7D0", u"\u066B5",
};
// clang-format on

// Every step on a built job checks all of its lines, and a sanitized check of thousands of
// lines takes milliseconds: inputs whose sessions kept building large jobs crowded the corpus
// and slowed the fuzzer down by a factor of ten. Large jobs stay possible, but each needs a
// byte of its own, and one ends its session.
constexpr std::int64_t kLargeJob = 128;
constexpr std::uint8_t kLargeJobMark = 0x9C;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_pos >= m_size; }
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    // Top bit set: one of kTexts. Otherwise (b & 7) units of UTF-16, each from the next two
    // bytes, low byte first: any text a widget can hold, halves of characters included.
    std::u16string text() {
        const std::uint8_t b = byte();
        if (b & 0x80) return kTexts[b % (sizeof kTexts / sizeof kTexts[0])];
        std::u16string raw;
        for (int n = b & 7; n > 0 && !empty(); --n) {
            const std::uint8_t low = byte();
            raw += static_cast<char16_t>(low | byte() << 8);
        }
        return raw;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

int perSheet(const MainWindowLogic& w) {
    if (w.RadioButton4.Checked()) return 4;
    if (w.RadioButton5.Checked()) return 8;
    return 2;
}

// The pages on the sides of a list's lines, in list order.
std::vector<std::int64_t> pagesIn(const listoran::Layout& layout, Side side) {
    std::vector<std::int64_t> pages;
    for (int i = 0; i < layout.lineCount(side); ++i) {
        for (const listoran::Cell& cell : layout.line(side, i)) pages.push_back(cell.value());
    }
    return pages;
}

std::string joined(const LayoutList& list) {
    std::string all;
    for (int i = 0; i < list.count(); ++i) all += list.text(i);
    if (!all.empty() && all.back() == ',') all.pop_back();
    return all;
}

// A number clamped to the field's limits, where equal limits mean none; with the lower limit
// above the upper one, a number below the lower limit gets the lower limit and any other the
// upper one.
std::int64_t clamped(const SpinField& f, std::int64_t v) {
    if (f.MinValue() == f.MaxValue()) return v;
    if (v < f.MinValue()) return f.MinValue();
    if (v > f.MaxValue()) return f.MaxValue();
    return v;
}

class Session {
public:
    Session() { w.FormCreate(); }

    void run(Input& in) {
        checkInvariants("start-up");
        while (!in.empty() && !m_largeJobBuilt) {
            action(in);
            checkInvariants("action");
            followUps(in);
        }
    }

private:
    void action(Input& in) {
        const std::uint8_t a = in.byte();
        SpinField& field = (a & 1) ? w.SpinEdit2 : w.SpinEdit1;
        guarded("action", [&] {
            switch ((a >> 1) % 8) {
                case 0:
                case 1: {
                    const std::uint8_t k = in.byte();
                    constexpr std::size_t keys = sizeof kKeys / sizeof kKeys[0];
                    field.typeKey(kKeys[k % keys], kSeparators[(k / keys) % 3]);
                    break;
                }
                case 2:
                    field.paste(in.text());
                    break;
                case 3: {
                    // The whole text selected and replaced: the widget keeps of the edit what
                    // the field's rule keeps, then hands that over.
                    std::u16string edited = in.text();
                    std::size_t caret = edited.size();
                    SpinField::keepEdit(edited, caret, SpinField::characterCount(field.text()),
                                        field.MaxLength());
                    field.setText(edited);
                    break;
                }
                case 4:
                case 5: {
                    // One step through the setter: the text is the clamped number.
                    const std::int64_t v = std::int64_t{field.Value()} +
                                           ((a >> 1) % 8 == 4 ? 1 : -1) * field.Increment();
                    const std::u16string want = numberText(clamped(field, v));
                    (a >> 1) % 8 == 4 ? field.UpClick() : field.DownClick();
                    EXPECT(w, field.text() == want, "an arrow step wrote \"%s\", not \"%s\"",
                           shown(field.text()).c_str(), shown(want).c_str());
                    break;
                }
                case 6: {
                    // A number outside the limits is replaced by the clamped one; any other text
                    // stays as it is.
                    const std::int32_t v = field.Value();
                    const std::u16string want =
                        clamped(field, v) == v ? field.text() : numberText(clamped(field, v));
                    field.leave();
                    EXPECT(w, field.text() == want, "leaving the field left \"%s\", not \"%s\"",
                           shown(field.text()).c_str(), shown(want).c_str());
                    break;
                }
                case 7: {
                    listoran::RadioButton* buttons[] = {&w.RadioButton1, &w.RadioButton2,
                                                        &w.RadioButton3, &w.RadioButton4,
                                                        &w.RadioButton5};
                    buttons[in.byte() % 5]->check();
                    break;
                }
            }
        });
    }

    void followUps(Input& in) {
        const std::uint8_t f = in.byte();
        if (f & 0x01) build(in);
        if (f & 0x02) toggleLines(in, Side::Front);
        if (f & 0x04) toggleLines(in, Side::Back);
        if (f & 0x08) selectAll(Side::Front);
        if (f & 0x10) selectAll(Side::Back);
        if (f & 0x20) mirror(Side::Front);
        if (f & 0x40) mirror(Side::Back);
        if (f & 0x80) copy();
    }

    void build(Input& in) {
        if (!w.Button2Enabled) return;
        const std::int64_t n1 = w.SpinEdit1.Value();
        const std::int64_t n2 = w.SpinEdit2.Value();
        const std::int64_t count = n2 - n1 + 1;
        if (count > kLargeJob) {
            if (in.byte() != kLargeJobMark) return;
            m_largeJobBuilt = true;
        }
        const int dn = perSheet(w);
        const bool twoSided = w.Print2;
        // A two-sided job of a page count that is no multiple of the pages on one side loses
        // the pages of its incomplete last side: that build is refused.
        const bool mustRefuse = twoSided && count >= 1 && count % (dn / 2) != 0;
        bool refused = false;
        try {
            w.Button2Click();
        } catch (const listoran::LostPagesError&) {
            refused = true;
        } catch (const std::exception& e) {
            fail(w, "the build raised \"%s\"", e.what());
        }
        EXPECT(w, refused == mustRefuse, "build of %" PRId64 "..%" PRId64 " (%d per sheet, %s) %s",
               n1, n2, dn, twoSided ? "two-sided" : "one-sided",
               refused ? "was refused" : "was not refused");
        if (refused) {
            EXPECT(w,
                   w.Button2Enabled && w.results.front.list.count() == 0 &&
                       w.results.back.list.count() == 0,
                   "a refused build changed the window");
            checkInvariants("refused build");
            return;
        }

        // The lists show the job's layout, line for line.
        const listoran::Layout layout = listoran::layoutOf(
            {static_cast<std::int32_t>(n1), static_cast<std::int32_t>(n2), dn, twoSided});
        for (Side side : {Side::Front, Side::Back}) {
            const LayoutList& list = w.results[side].list;
            EXPECT(w, list.count() == layout.lineCount(side), "%d lines in a list of %d",
                   list.count(), layout.lineCount(side));
            for (int i = 0; i < list.count(); ++i) {
                EXPECT(w, list.text(i) == listoran::lineText(layout, side, i),
                       "line %d is \"%s\", not the layout's \"%s\"", i,
                       std::string(list.text(i)).c_str(),
                       listoran::lineText(layout, side, i).c_str());
            }
        }

        // Every page from the first to the last on exactly one side, none other.
        std::vector<std::int64_t> pages = pagesIn(layout, Side::Front);
        const std::vector<std::int64_t> back = pagesIn(layout, Side::Back);
        pages.insert(pages.end(), back.begin(), back.end());
        std::vector<int> seen(count > 0 ? static_cast<std::size_t>(count) : 0, 0);
        for (std::int64_t p : pages) {
            EXPECT(w, p >= n1 && p <= n2, "page %" PRId64 " outside %" PRId64 "..%" PRId64, p, n1,
                   n2);
            ++seen[static_cast<std::size_t>(p - n1)];
        }
        for (std::size_t k = 0; k < seen.size(); ++k) {
            EXPECT(w, seen[k] == 1, "page %" PRId64 " stands in %d lines", n1 + std::int64_t(k),
                   seen[k]);
        }
        if (!twoSided) {
            // One-sided: the pages in their order, dn to a line.
            for (std::size_t k = 0; k < pages.size(); ++k) {
                EXPECT(w, pages[k] == n1 + std::int64_t(k), "one-sided pages out of order");
            }
            EXPECT(w, w.results.back.list.count() == 0, "a one-sided build filled the back list");
        }
        checkInvariants("build");
    }

    // Clicks on lines of the list: each click toggles one line, then the list's click handler
    // runs, as the window does for a click.
    void toggleLines(Input& in, Side side) {
        ResultPanel& p = w.results[side];
        const std::uint8_t b = in.byte();
        if (!p.panel || p.list.count() == 0) return;
        for (int clicks = (b >> 6) + 1; clicks > 0; --clicks) {
            const int i = in.byte() % p.list.count();
            guarded("line click", [&] {
                p.list.setSelected(i, !p.list.selected(i));
                side == Side::Front ? w.ListBox1Click() : w.ListBox2Click();
            });
            checkInvariants("line click");
        }
    }

    void selectAll(Side side) {
        const ResultPanel& p = w.results[side];
        if (!p.panel || !p.selectAll) return;
        guarded("select all", [&] { side == Side::Front ? w.Button3Click() : w.Button4Click(); });
        EXPECT(w, p.list.selCount() == p.list.count(), "select all left lines unselected");
        EXPECT(w, listoran::ComposeCopyText(w.results, side) == joined(p.list),
               "the copy text of all lines is \"%s\", not the lines joined \"%s\"",
               listoran::ComposeCopyText(w.results, side).c_str(), joined(p.list).c_str());
        checkInvariants("select all");
    }

    void mirror(Side side) {
        const ResultPanel& p = w.results[side];
        if (!p.panel || !p.mirror) return;
        try {
            side == Side::Front ? w.Panel4Click() : w.Panel5Click();
        } catch (const listoran::ListIndexError& e) {
            fail(w, "mirroring the %s list, which its panel allowed, raised \"%s\"",
                 side == Side::Front ? "front" : "back", e.what());
        } catch (const std::exception& e) {
            fail(w, "mirroring raised \"%s\"", e.what());
        }
        // Each sheet's two lines now agree: front line i and back line B - 1 - i, B the back
        // list's line count. A front line without a back keeps its flag.
        const LayoutList& front = w.results.front.list;
        const LayoutList& back = w.results.back.list;
        const int b = back.count();
        for (int i = 0; i < b; ++i) {
            EXPECT(w, front.selected(i) == back.selected(b - 1 - i),
                   "front line %d and back line %d of one sheet disagree after mirroring", i,
                   b - 1 - i);
        }
        checkInvariants("mirror");
    }

    void copy() {
        for (Side side : {Side::Front, Side::Back}) {
            const ResultPanel& p = w.results[side];
            const std::string text = listoran::ComposeCopyText(w.results, side);
            std::string lines;
            for (int i = 0; i < p.list.count(); ++i) {
                if (p.list.selected(i)) lines += p.list.text(i);
            }
            if (!lines.empty() && lines.back() == ',') lines.pop_back();
            EXPECT(w, text == lines, "copy text \"%s\", selected lines \"%s\"", text.c_str(),
                   lines.c_str());
            if (!p.panel || !p.copy) continue;
            const int writes = clipboard.writes;
            guarded("copy", [&] { side == Side::Front ? w.Button5Click() : w.Button6Click(); });
            if (!text.empty()) {
                EXPECT(w, clipboard.writes == writes + 1 && clipboard.contents == text,
                       "the clipboard holds \"%s\" after copying \"%s\"",
                       clipboard.contents.c_str(), text.c_str());
            } else {
                EXPECT(w, clipboard.writes == writes, "an empty copy wrote the clipboard");
            }
        }
        checkInvariants("copy");
    }

    // Runs a step that documents no error: any error it raises is a finding. The 32-bit
    // arithmetic cannot overflow with the numbers that fit the fields, so an overflow is one too.
    template <typename Step>
    void guarded(const char* what, Step&& step) {
        try {
            step();
        } catch (const listoran::IntegerOverflowError& e) {
            fail(w, "%s: integer overflow", what);
        } catch (const std::exception& e) {
            fail(w, "%s raised \"%s\"", what, e.what());
        }
    }

    void checkPanel(const ResultPanel& p, Side side, bool on) {
        const char* name = side == Side::Front ? "front" : "back";
        const int selected = p.list.selCount();
        if (!on) {
            EXPECT(w,
                   p.list.count() == 0 && !p.panel && !p.heading && !p.note && !p.selectAll &&
                       !p.copy && !p.mirror && !p.mirrorLabel,
                   "the %s panel is not off and empty", name);
            return;
        }
        EXPECT(w, p.panel && p.heading && p.selectAll, "the %s panel is not on", name);
        EXPECT(w, p.note == (side == Side::Back), "the %s panel's note", name);
        EXPECT(w, p.copy == (selected > 0), "the %s copy button with %d lines selected", name,
               selected);
        const bool sameCounts = w.results.front.list.count() == w.results.back.list.count();
        EXPECT(w, p.mirror == (selected > 0 && (side == Side::Back || sameCounts)),
               "the %s mirror panel with %d lines selected, line counts %d/%d", name, selected,
               w.results.front.list.count(), w.results.back.list.count());
        EXPECT(w, p.mirrorLabel == p.mirror, "the %s mirror label", name);
        int counted = 0;
        for (int i = 0; i < p.list.count(); ++i) counted += p.list.selected(i);
        EXPECT(w, counted == selected, "the %s list counts %d selected lines, has %d", name,
               selected, counted);
    }

    void checkInvariants(const char* after) {
        EXPECT(w, w.Print2 == w.RadioButton2.Checked(), "after %s: Print2 is not the mode", after);
        EXPECT(w, w.Label10Visible == w.RadioButton2.Checked(), "after %s: the two-sided note",
               after);
        const int dn = perSheet(w);
        EXPECT(w, w.SpinEdit2.Increment() == (w.Print2 ? dn : 1),
               "after %s: the last page steps by %" PRId32, after, w.SpinEdit2.Increment());
        EXPECT(w, w.schemeName() == std::string(w.Print2 ? "2_" : "1_") + std::to_string(dn),
               "after %s: scheme %s", after, w.schemeName().c_str());

        // The counts, from the numbers the fields read now.
        const std::int64_t count =
            std::int64_t{w.SpinEdit2.Value()} - std::int64_t{w.SpinEdit1.Value()} + 1;
        std::int64_t sheets = count / dn;
        if (count % dn > 0) ++sheets;
        EXPECT(w, w.Label4 == std::to_string(count), "after %s: Label4 is %s, the count %" PRId64,
               after, w.Label4.c_str(), count);
        EXPECT(w, w.Label12 == std::to_string(sheets),
               "after %s: Label12 is %s, the sheet count %" PRId64, after, w.Label12.c_str(),
               sheets);

        // The state table: no result, one-sided result, two-sided result.
        const bool built = !w.Button2Enabled;
        checkPanel(w.results.front, Side::Front, built);
        checkPanel(w.results.back, Side::Back, built && w.Print2);
    }

    RecordingClipboard clipboard;
    MainWindowLogic w{clipboard};
    bool m_largeJobBuilt = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    Session session;
    session.run(in);
    return 0;
}
