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

#include "engine/core/layout.h"
#include "sheets/paper_size.h"
#include "sheets/print_service.h"
#include "sheets/sheet_options.h"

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
    bool force = false;  // replace existing output files
    // How the sheets are made: --signature, which every job takes, and for --impose --binding,
    // --no-turn-pages, --turn-backs, --backs-order, --duplex and (with --print) --copies. Its
    // paper and margin are the ones below, resolved once the printer is known (sheetOptions).
    sheets::SheetOptions sheet;
    // Only for --impose:
    // Blank pages up to a whole sheet: --pad, --no-pad; unset, the default: two-sided sheets
    // are padded.
    std::optional<bool> pad;
    // Unset: the printer's default paper with --print, else the locale's.
    std::optional<sheets::PaperSize> paper;
    // Points kept free on every edge of every sheet. Unset: the printer's unprintable margin
    // with --print, else none.
    std::optional<double> margin;
    std::optional<std::string> printer;  // print the sheets there instead of writing files

    bool operator==(const Options&) const = default;
};

// A command line that names no valid job: the one-line message, without the program's name.
struct UsageError {
    std::string message;
};

using ParseResult = std::variant<Options, UsageError>;

// args: the arguments after the program's name.
ParseResult parseOptions(const std::vector<std::string>& args);

// The options the sheets of an --impose job are made with: options.sheet, with the paper and
// the margin given. Those not given are, printing, the printer's (`printer`: what it offers):
// its default paper, else the locale's, and the margin it cannot print on that paper; writing
// files (no `printer`), the locale's paper and no margin. A printer's margin that leaves no room
// for pages on the paper is a sheets::SheetError that names it as the printer's.
sheets::SheetOptions sheetOptions(const Options& options,
                                  const std::optional<sheets::PrinterPapers>& printer);

}  // namespace listoran::cli
