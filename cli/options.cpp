// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <getopt.h>

#include <exception>
#include <string_view>
#include <utility>

#include "engine/core/printable_text.h"
#include "sheets/sheet_options.h"

namespace listoran::cli {

namespace {

// What getopt_long returns for the options without a short name.
enum : int {
    // From 256 up, past every character code, so that no long option can be mistaken for a short
    // one, for ':' or '?', or for the 1 that marks an argument that is no option.
    kJson = 256,
    kPdf,
    kOutDir,
    kForce,
    kVersion,
    kImpose,
    kPaper,
    kPad,
    kNoPad,
    kSignature,
    kTurnBacks,
    kBacksOrder,
    kDuplex,
    kPrint,
    kCopies,
    kBinding,
    kNoTurnPages,
    kMargin,
};

// The most sheets in one booklet: more could not be folded.
constexpr std::int32_t kMaxSignature = 1000;

// The last column is what getopt_long returns and what Parser::apply() switches on; an option with
// a short name returns its letter, so both spellings share one case. The row of nulls must stay
// last: getopt_long and the loop in refusal() both stop there.
const option kLongOptions[] = {
    {"per-sheet", required_argument, nullptr, 'n'},
    {"two-sided", no_argument, nullptr, '2'},
    {"side", required_argument, nullptr, 's'},
    {"json", no_argument, nullptr, kJson},
    {"pdf", required_argument, nullptr, kPdf},
    {"out-dir", required_argument, nullptr, kOutDir},
    {"force", no_argument, nullptr, kForce},
    {"impose", required_argument, nullptr, kImpose},
    {"paper", required_argument, nullptr, kPaper},
    {"pad", no_argument, nullptr, kPad},
    {"no-pad", no_argument, nullptr, kNoPad},
    {"signature", required_argument, nullptr, kSignature},
    {"turn-backs", no_argument, nullptr, kTurnBacks},
    {"backs-order", required_argument, nullptr, kBacksOrder},
    {"duplex", no_argument, nullptr, kDuplex},
    {"print", required_argument, nullptr, kPrint},
    {"copies", required_argument, nullptr, kCopies},
    {"binding", required_argument, nullptr, kBinding},
    {"no-turn-pages", no_argument, nullptr, kNoTurnPages},
    {"margin", required_argument, nullptr, kMargin},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// "-": the arguments that are no options come back in their order, as 1, so that the page
// numbers can stand anywhere; ":": a missing value comes back as ':' and an unknown option as
// '?', and getopt_long prints nothing of its own.
constexpr char kShortOptions[] = "-:n:2s:h";

// The padding option as it was given.
const char* padName(const Options& o) { return o.pad.value_or(true) ? "--pad" : "--no-pad"; }

constexpr std::string_view kSeeHelp = "; список параметров: listoran-layout --help";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "-25", "-0", "-1.5": a negative or otherwise bad page number, where getopt_long would see
// options. "-2" is the two-sided option, alone or bundled with letters ("-2n4").
bool looksLikeNumber(std::string_view arg) {
    if (arg.size() < 2 || arg[0] != '-' || !isDigit(arg[1])) return false;
    if (arg[1] != '2') return true;
    // "-25" and "-2.5" are numbers here, while "-2" and "-2n4" go on to getopt_long as options.
    return arg.size() > 2 && (isDigit(arg[2]) || arg[2] == '.' || arg[2] == ',');
}

// The option's name as the argument wrote it: "--per-sheet" of "--per-sheet=4".
std::string_view longName(std::string_view arg) { return arg.substr(0, arg.find('=')); }

// A whole number of digits only, from low to high.
std::optional<std::int32_t> numberIn(std::string_view text, std::int32_t low, std::int32_t high) {
    // Without this an empty text would skip the loop and count as 0.
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so a long text stops early instead of overflowing: with high
        // 1000 the largest value ever computed is 1000 * 10 + 9 = 10009. A new caller's high must
        // leave the same room in 32 bits.
        if (value > high) return std::nullopt;
    }
    // Only the whole number can be held against low, since the first digits of a good one may be
    // below it. Leading zeros pass: "007" is 7.
    if (value < low) return std::nullopt;
    return value;
}

// Empty for a sign, a space or a fraction as well as for a number out of range; pageRule() words
// one message for all of these.
std::optional<std::int32_t> pageNumber(std::string_view text) {
    return numberIn(text, kMinPage, kMaxPage);
}

std::string pageRule(std::string_view which, std::string_view text) {
    return std::string(which) + " страница должна быть целым числом от " +
           std::to_string(kMinPage) + " до " + std::to_string(kMaxPage) + ", а не " +
           quotedText(text);
}

// One parse of one command line. run() walks the arguments with getopt_long, hands each option to
// apply() and collects the rest in m_positional; finish() then reads the page numbers and asks
// conflict() whether the options fit together. Checks between options wait until the end, so
// options may come in any order. The scan lives in getopt's global variables (optind, optarg,
// optopt), so two parses must not run at the same time.
class Parser {
public:
    ParseResult run(const std::vector<std::string>& args);

private:
    // Applies one option; an error or a finished parse (help, version) comes back to return.
    std::optional<ParseResult> apply(int option, const std::string& value);
    // What was wrong with the argument that getopt_long refused.
    UsageError refusal(int result, std::string_view arg) const;
    ParseResult finish();

    // The first refusal of a job that the options make: nothing when they fit together.
    std::optional<UsageError> conflict() const;

    Options m_options;
    // --pdf and --impose both store their file in m_options.pdf; these two flags tell which was
    // given, and whether both were.
    bool m_pdfGiven = false;
    bool m_imposeGiven = false;
    // This flag and the two below record that the option was given at all, so conflict() can
    // refuse it even when its value equals the one the field starts with.
    bool m_copiesGiven = false;
    bool m_bindingGiven = false;
    bool m_backsOrderGiven = false;
    // Kept as text, so that finish() can quote a wrong argument exactly as it was typed.
    std::vector<std::string> m_positional;
};

// Nothing returned means that the scan goes on. A repeated option overwrites its earlier value,
// except for --pad against --no-pad. Only the value itself is judged here; whether the option
// suits the rest of the job is left to conflict().
std::optional<ParseResult> Parser::apply(int option, const std::string& value) {
    Options& o = m_options;
    switch (option) {
        case 'n':
            // Exactly one character is taken, so "04" and "16" are refused before any arithmetic.
            if (value.size() == 1 && isPagesPerSheet(value[0] - '0')) {
                o.perSheet = value[0] - '0';
                return std::nullopt;
            }
            return UsageError{"на листе может быть 2, 4 или 8 страниц, а не " + quotedText(value)};
        case '2':
            o.twoSided = true;
            return std::nullopt;
        case 's':
            if (value == "front") {
                o.side = Side::Front;
            } else if (value == "back") {
                o.side = Side::Back;
            } else {
                return UsageError{"сторона листа — front или back, а не " + quotedText(value)};
            }
            return std::nullopt;
        case kJson:
            o.json = true;
            return std::nullopt;
        case kPdf:
            if (value.empty()) return UsageError{"у параметра --pdf пустое имя файла"};
            m_pdfGiven = true;
            o.pdf = value;
            return std::nullopt;
        case kOutDir:
            if (value.empty()) return UsageError{"у параметра --out-dir пустое имя папки"};
            o.outDir = value;
            return std::nullopt;
        case kForce:
            o.force = true;
            return std::nullopt;
        case kImpose:
            if (value.empty()) return UsageError{"у параметра --impose пустое имя файла"};
            m_imposeGiven = true;
            o.pdf = value;
            return std::nullopt;
        case kPaper:
            // parsePaperSize reports a bad size by throwing, and main calls parseOptions outside
            // its try block: an exception let through here would end the program without a proper
            // message.
            try {
                o.paper = sheets::parsePaperSize(value);
            } catch (const std::exception& e) {
                return UsageError{e.what()};
            }
            return std::nullopt;
        case kPad:
        case kNoPad:
            // Giving the same one twice is harmless; after --pad, --no-pad finds true where it
            // wants false and is refused.
            if (o.pad && *o.pad != (option == kPad)) {
                return UsageError{"параметры --pad и --no-pad вместе не указываются"};
            }
            o.pad = option == kPad;
            return std::nullopt;
        case kSignature: {
            // Zero is refused because conflict() reads a signature above 0 as the sign that
            // booklets were asked for.
            const auto sheets = numberIn(value, 1, kMaxSignature);
            if (!sheets) {
                return UsageError{"в тетради может быть от 1 до " + std::to_string(kMaxSignature) +
                                  " листов, а не " + quotedText(value)};
            }
            o.sheet.signature = *sheets;
            return std::nullopt;
        }
        case kTurnBacks:
            o.sheet.turnBacks = true;
            return std::nullopt;
        case kBacksOrder:
            if (value == "reverse") {
                o.sheet.backsOrder = sheets::BacksOrder::Reverse;
            } else if (value == "same") {
                o.sheet.backsOrder = sheets::BacksOrder::Same;
            } else {
                return UsageError{"порядок оборотных сторон — reverse или same, а не " +
                                  quotedText(value)};
            }
            m_backsOrderGiven = true;
            return std::nullopt;
        case kDuplex:
            o.sheet.duplex = true;
            return std::nullopt;
        case kPrint:
            if (value.empty()) return UsageError{"у параметра --print пустое имя принтера"};
            o.printer = value;
            return std::nullopt;
        case kCopies: {
            const auto copies = numberIn(value, 1, sheets::kMaxCopies);
            if (!copies) {
                return UsageError{"число копий должно быть целым числом от 1 до " +
                                  std::to_string(sheets::kMaxCopies) + ", а не " +
                                  quotedText(value)};
            }
            o.sheet.copies = *copies;
            m_copiesGiven = true;
            return std::nullopt;
        }
        case kBinding: {
            const auto binding = sheets::parseBinding(value);
            if (!binding) {
                return UsageError{"край переплёта — left, right или top, а не " +
                                  quotedText(value)};
            }
            o.sheet.binding = *binding;
            m_bindingGiven = true;
            return std::nullopt;
        }
        case kNoTurnPages:
            o.sheet.turnPages = false;
            return std::nullopt;
        case kMargin: {
            const auto margin = sheets::parseLength(value);
            if (!margin) {
                return UsageError{
                    "поля — число с единицей mm, in или pt (например, 10mm) или 0, "
                    "а не " +
                    quotedText(value)};
            }
            // An explicit 0 is stored like any other length and differs from an unset margin, for
            // which sheetOptions() may take the printer's own.
            o.margin = *margin;
            return std::nullopt;
        }
        case 'h':
        case kVersion: {
            // A fresh Options drops whatever was read so far, and run() returns it at once: later
            // arguments and conflicts are not looked at, though an error earlier on the line has
            // already won.
            Options done;
            done.action = option == 'h' ? Action::Help : Action::Version;
            return done;
        }
    }
    // run() deals with 1, ':', '?' and -1 itself, so only codes from the option tables get here. A
    // new table row without a case above would be accepted and do nothing.
    return std::nullopt;
}

// result is what getopt_long returned, ':' or '?', and arg the argument it was reading. optopt
// must still hold the value that call left, so no other getopt call may come between.
UsageError Parser::refusal(int result, std::string_view arg) const {
    if (arg.starts_with("--")) {
        const std::string_view name = longName(arg);
        bool known = false;
        // Names are compared whole, so an abbreviation that getopt_long would understand is called
        // unknown here too, as in run(). "--force=1" is a known name and goes on to the message
        // about values.
        for (const option* o = kLongOptions; o->name != nullptr; ++o) {
            known = known || name.substr(2) == o->name;
        }
        if (!known) {
            return UsageError{"неизвестный параметр " + quotedText(name) + std::string(kSeeHelp)};
        }
        if (result == ':') return UsageError{"параметру " + quotedText(name) + " нужно значение"};
        // The other refusal of a known name: a value given to a flag.
        return UsageError{"параметр " + quotedText(name) + " не принимает значения"};
    }
    // The braces make a string of two characters; with parentheses the dash would be taken as a
    // repeat count.
    const std::string letter{'-', static_cast<char>(optopt)};
    if (result == ':') return UsageError{"параметру " + quotedText(letter) + " нужно значение"};
    // A byte of a non-ASCII letter means nothing alone: name the whole argument.
    const bool ascii = optopt > 0 && optopt < 0x80;
    return UsageError{"неизвестный параметр " + quotedText(ascii ? letter : std::string(arg)) +
                      std::string(kSeeHelp)};
}

// Returns at the first refusal, or at --help or --version; otherwise ends in finish().
ParseResult Parser::run(const std::vector<std::string>& args) {
    // getopt_long reads argv as main gets it, the program's name first. An empty argument
    // before the real ones gives the first call, which starts the scan afresh (optind 0),
    // something to return, so that every real argument can be looked at before getopt_long
    // reads it.
    std::vector<std::string> strings{"listoran-layout", ""};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into strings, which must not grow or be changed from here on.
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(strings.size());

    optind = 0;
    opterr = 0;
    getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);  // the empty one
    bool inBundle = false;  // getopt_long stopped inside an argument of bundled short options
    while (true) {
        if (!inBundle && optind < argc && looksLikeNumber(argv[optind])) {
            // Moving optind past the argument hides it from getopt_long. "-5 10" thus reaches
            // finish() as two pages, and the message speaks of a bad first page rather than an
            // unknown option. A value such as the -5 in "-n -5" never comes here: getopt_long
            // takes it together with its option.
            m_positional.emplace_back(argv[optind++]);
            continue;
        }
        // Saved before the call, which moves optind on, by two when the value is an argument of
        // its own.
        const int current = optind;  // the argument that getopt_long reads
        int longIndex = -1;
        const int result = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, &longIndex);
        if (result == -1) break;
        const std::string_view arg = argv[current];
        if (result == '?' || result == ':') return refusal(result, arg);
        // For "-2n4" the first call returns '2' and leaves optind in place, so this is true; the
        // next returns 'n' with the value "4", moves optind on, and it is false again.
        inBundle = result != 1 && longIndex < 0 && optind == current;
        if (result == 1) {
            m_positional.emplace_back(optarg);
            continue;
        }
        // getopt_long also takes any unambiguous abbreviation ("--two"); this tool does not.
        if (longIndex >= 0 && longName(arg).substr(2) != kLongOptions[longIndex].name) {
            return UsageError{"неизвестный параметр " + quotedText(longName(arg)) +
                              std::string(kSeeHelp)};
        }
        // optarg is null for a flag, and a std::string cannot be made from a null pointer.
        if (auto done = apply(result, optarg != nullptr ? optarg : "")) return *done;
    }
    // After "--", every argument is a page number.
    for (; optind < argc; ++optind) m_positional.emplace_back(argv[optind]);
    return finish();
}

// The order of the checks decides which message is shown when several apply, and some later checks
// rely on what earlier ones have ruled out.
std::optional<UsageError> Parser::conflict() const {
    const Options& o = m_options;
    const auto error = [](std::string message) { return std::optional(UsageError{message}); };
    if (m_pdfGiven && m_imposeGiven)
        return error("параметры --pdf и --impose вместе не указываются");
    const bool files = m_pdfGiven || m_imposeGiven;
    // Means something only when files is true, and is read only there.
    const std::string_view mode = m_pdfGiven ? "--pdf" : "--impose";
    if (files) {
        if (o.json) return error("параметр --json не сочетается с " + std::string(mode));
    } else {
        if (o.outDir)
            return error("параметр --out-dir действует только вместе с --pdf или --impose");
        if (o.force) return error("параметр --force действует только вместе с --pdf или --impose");
    }
    if (!m_imposeGiven) {
        // The first pair is spelled out so that the type of the whole list can be deduced from it.
        // The option named is the first one in this list, not the first on the command line, and
        // padName() gives the padding option as it was typed.
        for (const auto& [given, name] : {std::pair{o.pad.has_value(), padName(o)},
                                          {o.paper.has_value(), "--paper"},
                                          {o.sheet.turnBacks, "--turn-backs"},
                                          {m_backsOrderGiven, "--backs-order"},
                                          {o.sheet.duplex, "--duplex"},
                                          {o.printer.has_value(), "--print"},
                                          {m_bindingGiven, "--binding"},
                                          {!o.sheet.turnPages, "--no-turn-pages"},
                                          {o.margin.has_value(), "--margin"}}) {
            if (given) {
                return error("параметр " + std::string(name) +
                             " действует только вместе с --impose");
            }
        }
    }
    if (m_copiesGiven && !o.printer) {
        return error("параметр --copies действует только вместе с --print");
    }
    if (m_pdfGiven && o.side) return error("параметр --side не сочетается с --pdf");
    if (o.printer) {
        if (o.outDir) return error("параметр --out-dir не сочетается с --print");
        if (o.force) return error("параметр --force не сочетается с --print");
        if (o.sheet.duplex && o.side)
            return error("параметры --duplex и --side вместе не указываются");
        // Without a duplexer the fronts and backs are separate jobs, so one has to be chosen: "-2
        // --print P" is refused, and passes with --duplex or --side front. One-sided printing
        // needs no side, since runImposeJob falls back to the front.
        if (o.twoSided && !o.sheet.duplex && !o.side) {
            return error("укажите, какие стороны листов печатать: --side front или --side back");
        }
    } else if (m_imposeGiven && o.side) {
        return error("параметр --side вместе с --impose действует только при --print");
    }
    // Left for the plain layout, as --json with a document was refused above. runJob looks at json
    // first and would silently ignore the side.
    if (o.json && o.side) return error("параметры --json и --side вместе не указываются");
    // An unset side compares unequal to Side::Back, so it needs no test of its own.
    if (o.side == Side::Back && !o.twoSided) {
        return error(
            "у односторонней печати нет оборотной стороны: --side back только вместе с -2");
    }
    if (o.sheet.signature > 0 && (!o.twoSided || o.perSheet == 2)) {
        return error(
            "тетради (--signature) бывают только при двусторонней печати (-2) "
            "с 4 или 8 страницами на листе");
    }
    // The options named here were refused above without --impose, so this speaks only of imposed
    // jobs. --paper, --margin, --print and --no-turn-pages are left out because they suit
    // one-sided sheets as well.
    if (!o.twoSided) {
        for (const auto& [given, name] : {std::pair{o.pad.has_value(), padName(o)},
                                          {o.sheet.turnBacks, "--turn-backs"},
                                          {m_backsOrderGiven, "--backs-order"},
                                          {o.sheet.duplex, "--duplex"},
                                          {m_bindingGiven, "--binding"}}) {
            if (given) {
                return error("параметр " + std::string(name) +
                             " действует только при двусторонней печати (-2)");
            }
        }
    }
    // The order of the backs means something only where backs are printed by hand.
    if (m_backsOrderGiven && o.sheet.duplex) {
        return error("параметр --backs-order не сочетается с --duplex");
    }
    if (m_backsOrderGiven && o.side == Side::Front) {
        return error("параметр --backs-order не сочетается с --side front");
    }
    return std::nullopt;
}

// Runs once, after every argument has been read. Page numbers are checked before the options'
// conflicts, so a bad page is reported first.
ParseResult Parser::finish() {
    Options& o = m_options;
    if (m_pdfGiven) o.action = Action::Pdf;
    if (m_imposeGiven) o.action = Action::Impose;
    const bool files = m_pdfGiven || m_imposeGiven;
    const std::string mode = m_imposeGiven ? "--impose" : "--pdf";

    // The pages in the order they were given, so that a message names the argument that is
    // wrong rather than one that is merely too many.
    if (!m_positional.empty()) {
        o.first = pageNumber(m_positional[0]);
        if (!o.first) return UsageError{pageRule("первая", m_positional[0])};
    }
    if (m_positional.size() >= 2) {
        o.last = pageNumber(m_positional[1]);
        if (!o.last) return UsageError{pageRule("последняя", m_positional[1])};
    }
    if (m_positional.size() > 2) {
        return UsageError{"лишний аргумент " + quotedText(m_positional[2])};
    }
    // A document may go without pages, but one page alone leaves the range open; without a
    // document both are required.
    if (m_positional.size() == 1 && files) {
        return UsageError{"после " + mode +
                          " укажите обе страницы, первую и последнюю, или ни одной"};
    }
    if (m_positional.empty() && !files) {
        return UsageError{"не указаны первая и последняя страницы"};
    }
    if (m_positional.size() == 1) return UsageError{"не указана последняя страница"};
    // last can be read here: a single page was refused above, so first is never set without it.
    // Equal pages pass, as a job of one page.
    if (o.first && *o.first > *o.last) {
        return UsageError{"первая страница (" + std::to_string(*o.first) + ") больше последней (" +
                          std::to_string(*o.last) + ")"};
    }
    if (auto error = conflict()) return *error;
    return o;
}

}  // namespace

// Each call gets a new Parser, so nothing given in one parse carries over to the next.
ParseResult parseOptions(const std::vector<std::string>& args) { return Parser().run(args); }

// A value given on the command line wins over the printer's, and the printer's over the default.
// printer may be empty even when a printer is named: runImposeJob does not ask it when paper and
// margin are both given and the job is not duplex.
sheets::SheetOptions sheetOptions(const Options& options,
                                  const std::optional<sheets::PrinterPapers>& printer) {
    sheets::SheetOptions sheet = options.sheet;
    // Paper is settled before the margin, because the printer's margin is worked out for the
    // chosen paper.
    if (options.paper) {
        sheet.paper = *options.paper;
    } else {
        sheet.paper =
            printer ? sheets::SheetOptions::printerPaper(*printer) : sheets::localePaperSize();
    }
    if (options.margin) {
        sheet.margin = *options.margin;
    } else {
        // With no printer to ask, sheets written to files get no margin at all.
        sheet.margin = printer ? sheets::SheetOptions::printerMargin(*printer, sheet.paper) : 0;
        // Tests only a margin that the printer reported; the message names --margin as the option
        // to set instead. One given on the command line does not pass through here.
        if (options.printer && !sheets::SheetOptions::marginLeavesRoom(sheet.margin, sheet.paper)) {
            throw sheets::SheetOptions::printerMarginLeavesNoRoom(*options.printer, sheet.margin,
                                                                  sheet.paper, "--margin");
        }
    }
    return sheet;
}

}  // namespace listoran::cli
