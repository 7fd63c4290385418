// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The paper that imposed sheets are made for: named sizes, sizes typed as width x height with
// a unit, and the paper of the user's locale.

#include <array>
#include <optional>
#include <string_view>

namespace listoran::sheets {

// A paper size in PostScript points (1/72 inch). Which side is the width does not matter:
// a sheet takes the orientation that its grid of pages needs.
struct PaperSize {
    double width = 0;
    double height = 0;
    bool operator==(const PaperSize&) const = default;
};

inline constexpr double kPointsPerMm = 72.0 / 25.4;
inline constexpr PaperSize kPaperA4{210 * kPointsPerMm, 297 * kPointsPerMm};
inline constexpr PaperSize kPaperLetter{612, 792};

// The named papers, as the command line takes them and the print dialog offers them.
struct OfferedPaper {
    std::string_view name;   // as --paper takes it
    std::string_view shown;  // as the print dialog shows it
    PaperSize size;
};

inline constexpr std::array kOfferedPapers{
    OfferedPaper{"a4", "A4 (210 × 297 мм)", kPaperA4},
    OfferedPaper{"a3", "A3 (297 × 420 мм)", {297 * kPointsPerMm, 420 * kPointsPerMm}},
    OfferedPaper{"a5", "A5 (148 × 210 мм)", {148 * kPointsPerMm, 210 * kPointsPerMm}},
    OfferedPaper{"letter", "Letter (8,5 × 11 дюймов)", kPaperLetter},
    OfferedPaper{"legal", "Legal (8,5 × 14 дюймов)", {612, 1008}},
};

// Whether two sizes are the same paper: sizes in whole millimetres and in points differ by a
// fraction of a point.
bool samePaper(const PaperSize& a, const PaperSize& b);

// A length as the command line takes it: a decimal number with a unit of mm, in or pt ("10mm",
// "0.5in", "12pt"; a decimal comma works too, the unit in any case), or "0". Its points, or
// nothing for other text.
std::optional<double> parseLength(std::string_view text);

// "a4", "a3", "a5", "letter", "legal" (in any case), or width and height with a unit of mm,
// in or pt: "210x297mm", "8.5x11in", "595x842pt"; a decimal comma works too ("8,5x11in").
// Raises SheetError (Failure::BadPaper) with a message that says what is accepted.
PaperSize parsePaperSize(std::string_view text);

// The paper of the user's locale (LC_PAPER, as LC_ALL, LC_PAPER and LANG choose it): A4 for
// ru_RU, Letter for en_US; A4 when the locale is missing or gives no size. Changes no global
// locale state, so the window may ask while it runs.
PaperSize localePaperSize();

}  // namespace listoran::sheets
