// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/paper_size.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/printable_text.h"
#include "sheets/sheet_error.h"

namespace listoran::sheets {

namespace {

// Reads paper sizes and lengths into points, and finds the paper of the user's locale.
// parsePaperSize tries the offered names first, then a typed width and height, whose sides both go
// through parseLength and this table of units. Text that cannot be read travels up as an empty
// optional, and only parsePaperSize turns it into a SheetError. The locale's size takes a separate
// path, with A4 wherever the locale gives none.
struct Unit {
    std::string_view name;
    double points;
};

// No name is the ending of another, so the order of the search does not matter.
constexpr std::array kUnits{
    Unit{"mm", kPointsPerMm},
    Unit{"in", 72},
    Unit{"pt", 1},
};

// What PDF readers accept for a page side, in points.
constexpr double kMinSide = 3;
constexpr double kMaxSide = 14400;

[[noreturn]] void unknownPaper(std::string_view text) {
    throw SheetError(Failure::BadPaper,
                     "неизвестный размер бумаги " + quotedText(text) +
                         ": укажите a4, a3, a5, letter, legal или ширину и высоту "
                         "с единицей mm, in или pt, например 210x297mm, 8.5x11in "
                         "или 595x842pt");
}

// Changes only A to Z, whatever the locale, so "210X297MM" is read like "210x297mm".
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A positive decimal number, digits with at most one '.' or ',' between or around them.
std::optional<double> decimal(std::string_view text) {
    std::string digits;
    bool separator = false;
    bool anyDigit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            // Only digits and one point get this far, so a sign, a space or an exponent is
            // refused.
            digits += c;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
            // A comma becomes the point that std::from_chars expects in any locale: "8,5" is read
            // as 8.5.
            digits += '.';
        } else {
            return std::nullopt;
        }
    }
    // Refuses a lone separator and empty text, such as what is left of "mm" without its unit.
    if (!anyDigit) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<PaperSize> typedSize(std::string_view text) {
    // The unit after the height stands for both sides: "210x297mm".
    for (const Unit& unit : kUnits) {
        if (!text.ends_with(unit.name)) continue;
        const std::size_t x = text.find('x');
        if (x == std::string_view::npos) return std::nullopt;
        // The unit is added to the width for parseLength: "8.5x11in" gives "8.5in" and "11in", so
        // 612 by 792. In "210mmx297mm" the width becomes "210mmmm", which is refused.
        const std::optional<double> width =
            parseLength(std::string(text.substr(0, x)) + std::string(unit.name));
        const std::optional<double> height = parseLength(text.substr(x + 1));
        if (!width || !height) return std::nullopt;
        return PaperSize{*width, *height};
    }
    return std::nullopt;
}

// The integer that glibc keeps in place of the string for the numeric LC_PAPER items.
unsigned int langinfoWord(nl_item item, locale_t locale) {
    const char* value = nl_langinfo_l(item, locale);
    unsigned int word = 0;
    // Copies the leading bytes of the pointer itself. It holds a number, not an address, and must
    // not be followed.
    std::memcpy(&word, &value, sizeof word);
    return word;
}

}  // namespace

std::optional<double> parseLength(std::string_view text) {
    const std::string lower = lowerAscii(text);
    // Zero is the one length that needs no unit. As a paper side it is refused later by the
    // smallest side.
    if (lower == "0") return 0.0;
    for (const Unit& unit : kUnits) {
        if (!std::string_view(lower).ends_with(unit.name)) continue;
        const std::optional<double> number =
            decimal(std::string_view(lower).substr(0, lower.size() - unit.name.size()));
        if (!number) return std::nullopt;
        return *number * unit.points;
    }
    return std::nullopt;
}

PaperSize parsePaperSize(std::string_view text) {
    const std::string lower = lowerAscii(text);
    for (const OfferedPaper& paper : kOfferedPapers) {
        if (lower == paper.name) return paper.size;
    }
    const std::optional<PaperSize> size = typedSize(lower);
    // unknownPaper does not return, so size holds a value from here on.
    if (!size) unknownPaper(text);
    for (double side : {size->width, size->height}) {
        // Both limits are themselves allowed.
        if (side < kMinSide || side > kMaxSide) {
            throw SheetError(Failure::BadPaper,
                             "размер бумаги " + quotedText(text) +
                                 " вне допустимого: каждая сторона — от 3 до 14400 pt "
                                 "(от 1,06 мм до 5,08 м)");
        }
    }
    return *size;
}

bool samePaper(const PaperSize& a, const PaperSize& b) {
    // In points, for each side. Width is compared with width, so a sheet and the same sheet turned
    // sideways are different papers.
    constexpr double kTolerance = 1.5;
    return std::abs(a.width - b.width) < kTolerance && std::abs(a.height - b.height) < kTolerance;
}

PaperSize localePaperSize() {
    // A locale object of its own leaves the program's current locale as it was.
    const locale_t locale = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return kPaperA4;
    const unsigned int widthMm = langinfoWord(_NL_PAPER_WIDTH, locale);
    const unsigned int heightMm = langinfoWord(_NL_PAPER_HEIGHT, locale);
    // Both numbers are already copied out, so the locale can go before they are used.
    freelocale(locale);
    if (widthMm == 0 || heightMm == 0) return kPaperA4;
    // Locales give whole millimetres, so Letter comes as 216 x 279: take a named paper's
    // exact size when it rounds to the same.
    for (const OfferedPaper& paper : kOfferedPapers) {
        // Letter's 612 points are 215.9 mm and round to 216, its 792 are 279.4 mm and round to
        // 279.
        if (std::lround(paper.size.width / kPointsPerMm) == static_cast<long>(widthMm) &&
            std::lround(paper.size.height / kPointsPerMm) == static_cast<long>(heightMm)) {
            return paper.size;
        }
    }
    return PaperSize{widthMm * kPointsPerMm, heightMm * kPointsPerMm};
}

}  // namespace listoran::sheets
