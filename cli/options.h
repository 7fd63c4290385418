// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of listoran-layout, parsed into a job without running it.
//
// Options may come before, between or after the page numbers; "--" ends the options. Short
// options can be bundled ("-2n4"), and a value can follow its option as the next argument
// ("-n 4", "--side back") or be attached to it ("-n4", "--side=back"); long options are
// written out in full. --help and --version end the parsing where they stand, so
// "--help --bogus" shows the usage. A "-" followed by a digit is a (bad) page number, not an
// option: "-25" is no page, rather than the option -2 and an unknown -5. Only "-2" itself, and
// bundles that go on with a letter ("-2n4"), are the two-sided option.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "binding.h"
#include "layout.h"
#include "manual_duplex.h"
#include "paper_size.h"

namespace listoran::cli {

// The page numbers that the command line accepts.
inline constexpr std::int32_t kMinPage = 1;
inline constexpr std::int32_t kMaxPage = 100000;

enum class Action {
    Layout,  // print the page ranges
    Pdf,     // write the pages of a PDF side by side into new PDFs
    Impose,  // write (or print) the sheets themselves, the pages placed on them
    Help,
    Version,
};

struct Options {
    Action action = Action::Layout;
    std::int32_t perSheet = 2;  // 2, 4 or 8
    bool twoSided = false;
    std::optional<Side> side;  // print only this side's range, or (--print) its sheets
    bool json = false;
    // Both set, or (only for --pdf) both unset: then the whole document.
    std::optional<std::int32_t> first;
    std::optional<std::int32_t> last;
    std::string pdf;  // the input PDF of --pdf or --impose
    std::optional<std::string> outDir;
    bool force = false;          // replace existing output files
    std::int32_t signature = 0;  // sheets per booklet; 0: one booklet
    // Only for --impose:
    // Blank pages up to a whole sheet: --pad, --no-pad; unset, the default: two-sided sheets
    // are padded.
    std::optional<bool> pad;
    // Unset: the printer's default paper with --print, else the locale's.
    std::optional<sheets::PaperSize> paper;
    bool turnBacks = false;  // backs rotated by 180°
    // (-2, the backs file or --print --side back) the order the backs go in, as the printer
    // takes the stack of fronts back: the back list's, last sheet first, or the sheets' own.
    sheets::BacksOrder backsOrder = sheets::BacksOrder::Reverse;
    sheets::Binding binding = sheets::Binding::Left;  // (-2) where the booklet is bound
    bool turnPages = true;  // pages standing the other way than most turned into their cells
    // Points kept free on every edge of every sheet. Unset: the printer's unprintable margin
    // with --print, else none.
    std::optional<double> margin;
    bool duplex = false;                 // one document, front and back of each sheet in turn
    std::optional<std::string> printer;  // print the sheets there instead of writing files
    std::int32_t copies = 1;             // (--print) sets of the sheets in the one job

    bool operator==(const Options&) const = default;
};

// A command line that names no valid job: the one-line message, without the program's name.
struct UsageError {
    std::string message;
};

using ParseResult = std::variant<Options, UsageError>;

// args: the arguments after the program's name.
ParseResult parseOptions(const std::vector<std::string>& args);

}  // namespace listoran::cli
