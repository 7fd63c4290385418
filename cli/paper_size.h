// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The paper that imposed sheets are made for: named sizes, sizes typed as width x height with
// a unit, and the paper of the user's locale.

#include <string_view>

namespace listoran::cli {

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

// "a4", "a3", "a5", "letter", "legal" (in any case), or width and height with a unit of mm,
// in or pt: "210x297mm", "8.5x11in", "595x842pt"; a decimal comma works too ("8,5x11in").
// Raises JobError (kExitBadInput) with a message that says what is accepted.
PaperSize parsePaperSize(std::string_view text);

// The paper of the user's locale (LC_PAPER, as LC_ALL, LC_PAPER and LANG choose it): A4 for
// ru_RU, Letter for en_US; A4 when the locale is missing or gives no size. Changes no global
// locale state, so the window may ask while it runs.
PaperSize localePaperSize();

}  // namespace listoran::cli
