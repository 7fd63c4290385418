// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/paper_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/pages_word.h"

namespace listoran::sheets {

std::string millimetres(double points) {
    // Millimetres made into points and back may come out a hair under a half tenth: without
    // the nudge, some lengths like 4,25 мм would round down.
    const double tenths = points / kPointsPerMm * 10;
    const double rounded = std::round(tenths + std::copysign(1e-7, tenths));
    // Whole millimetres as a double, not a long: a length far past any paper is said as it is,
    // not wrapped round.
    const double whole = std::trunc(std::fabs(rounded) / 10);
    const int tenth = static_cast<int>(std::fabs(rounded) - whole * 10);
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", whole);
    std::string text = digits;
    if (rounded < 0) text.insert(0, "-");
    if (tenth > 0 && tenth < 10) text += "," + std::to_string(tenth);
    return text;
}

std::string lengthText(double points) { return millimetres(points) + " мм"; }

namespace {

enum class SizeUnit { None, Millimetres, Inches };

// The unit that a printer's name for a paper gives its size in, when the name is that size
// and nothing else ("105 x 148 mm", "5 x 13 \"", "4x6in"): then the size is said once, in the
// program's own words. A name with a word of its own ("Photo 4x6 in", "4x6") keeps it.
SizeUnit unitOfSizeName(std::string_view name) {
    const auto startsWith = [&](std::size_t at, std::string_view word) {
        if (name.size() - at < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(name[at + i])) !=
                static_cast<unsigned char>(word[i])) {
                return false;
            }
        }
        return true;
    };
    bool digit = false, times = false;
    SizeUnit unit = SizeUnit::None;
    for (std::size_t at = 0; at < name.size();) {
        const char c = name[at];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
            ++at;
        } else if (c == ' ' || c == '.' || c == ',') {
            ++at;
        } else if (c == 'x' || c == 'X' || startsWith(at, "×")) {
            times = true;
            at += c == 'x' || c == 'X' ? 1 : std::string_view("×").size();
        } else if (startsWith(at, "mm")) {
            unit = SizeUnit::Millimetres;
            at += 2;
        } else if (startsWith(at, "inches") || startsWith(at, "inch") || startsWith(at, "in")) {
            unit = SizeUnit::Inches;
            at += startsWith(at, "inches") ? 6 : startsWith(at, "inch") ? 4 : 2;
        } else if (c == '"' || startsWith(at, "″")) {
            unit = SizeUnit::Inches;
            at += c == '"' ? 1 : std::string_view("″").size();
        } else {
            return SizeUnit::None;
        }
    }
    return digit && times ? unit : SizeUnit::None;
}

// Inches to a hundredth, with the decimal comma: "8,5", "13".
std::string inches(double points) {
    const long hundredths = std::lround(points / 72 * 100);
    std::string text = std::to_string(hundredths / 100);
    if (const long rest = hundredths % 100; rest != 0) {
        text += ',' + std::to_string(rest / 10);
        if (rest % 10 != 0) text += std::to_string(rest % 10);
    }
    return text;
}

// "дюйм" as the number before it takes it: 1 дюйм, 3 дюйма, 13 дюймов, 8,5 дюйма.
std::string_view inchWord(double points) {
    const long hundredths = std::lround(points / 72 * 100);
    if (hundredths % 100 != 0) return "дюйма";
    return pluralForm(hundredths / 100, "дюйм", "дюйма", "дюймов");
}

}  // namespace

std::string sizeText(const PaperSize& size) {
    return millimetres(size.width) + " × " + millimetres(size.height) + " мм";
}

std::string paperText(const PaperSize& size, std::string_view name) {
    for (const OfferedPaper& offered : kOfferedPapers) {
        if (samePaper(offered.size, size) || samePaper(offered.size, {size.height, size.width})) {
            return std::string(offered.shown);
        }
    }
    if (name.empty()) return sizeText(size);
    switch (unitOfSizeName(name)) {
        case SizeUnit::Millimetres:
            return sizeText(size);
        case SizeUnit::Inches:
            return inches(size.width) + " × " + inches(size.height) + " " +
                   std::string(inchWord(size.height));
        case SizeUnit::None:
            break;
    }
    return std::string(name) + " (" + sizeText(size) + ")";
}

}  // namespace listoran::sheets
