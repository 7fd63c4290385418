// SPDX-License-Identifier: GPL-3.0-or-later
// Lengths and papers as text: millimetres to a tenth with a decimal comma, whole ones without
// it, and the named papers by name either way round.

#include "sheets/paper_text.h"

#include <gtest/gtest.h>

#include <string>

namespace listoran::sheets {
namespace {

TEST(PaperText, ALengthIsMillimetresToATenthWithoutATrailingZero) {
    const struct {
        double mm;
        const char* text;
    } cases[] = {
        {4.2, "4,2"},     {4.0, "4"},      {4.25, "4,3"},  {4.24, "4,2"}, {4.96, "5"},
        {4.04, "4"},      {0, "0"},        {0.04, "0"},    {0.05, "0,1"}, {105, "105"},
        {101.6, "101,6"}, {-4.25, "-4,3"}, {5080, "5080"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mm);
        const double points = c.mm * kPointsPerMm;
        EXPECT_EQ(millimetres(points), c.text);
        EXPECT_EQ(lengthText(points), std::string(c.text) + " мм");
    }
    // Typed in points, as listoran-layout --margin 12pt takes it: 4,233… мм.
    EXPECT_EQ(lengthText(12), "4,2 мм");
    // A length far past any paper (--margin 99999999999999999999pt) is said as it is, not
    // wrapped round into a negative one.
    const std::string huge = millimetres(1e20);
    EXPECT_EQ(huge.substr(0, 16), "3527777777777777") << huge;
    EXPECT_EQ(huge.size(), 20u) << huge;
}

TEST(PaperText, APaperIsNamedWhenTheProgramKnowsItElseGivenByItsSize) {
    const double mm = kPointsPerMm;
    const struct {
        PaperSize size;
        const char* name;
        const char* text;
    } cases[] = {
        {kPaperA4, "", "A4 (210 × 297 мм)"},
        {{297 * mm, 210 * mm}, "", "A4 (210 × 297 мм)"},
        // A printer's name for a paper the program knows gives way to the program's own.
        {kPaperLetter, "US Letter", "Letter (8,5 × 11 дюймов)"},
        // Whole millimetres, as a locale or a printer gives A4, are still A4.
        {{595, 842}, "", "A4 (210 × 297 мм)"},
        {{150 * mm, 100 * mm}, "", "150 × 100 мм"},
        {{288, 432}, "4x6", "4x6 (101,6 × 152,4 мм)"},
        {{99.96 * mm, 148.04 * mm}, "Открытка", "Открытка (100 × 148 мм)"},
        // A printer's name that is only the size in its own words is said once, in the
        // program's: not «105 x 148 mm (105 × 148 мм)».
        {{105 * mm, 148 * mm}, "105 x 148 mm", "105 × 148 мм"},
        {{105 * mm, 148 * mm}, "105×148MM", "105 × 148 мм"},
        {{360, 936}, "5 x 13 \"", "5 × 13 дюймов"},
        {{360, 936}, "5 x 13 ″", "5 × 13 дюймов"},
        {{252, 360}, "3.5x5in", "3,5 × 5 дюймов"},
        {{144, 216}, "2 x 3 inches", "2 × 3 дюйма"},
        {{612, 1512}, "8.5 x 21 in", "8,5 × 21 дюйм"},
        {{288, 612}, "4 x 8.5 in", "4 × 8,5 дюйма"},
        {{864, 1296}, "12 x 18 in", "12 × 18 дюймов"},
        // A name with a word of its own, or with no unit, keeps it before the size.
        {{288, 432}, "Photo 4x6 in", "Photo 4x6 in (101,6 × 152,4 мм)"},
        {{100 * mm, 148 * mm}, "Postcard", "Postcard (100 × 148 мм)"},
        {{105 * mm, 148 * mm}, "A6", "A6 (105 × 148 мм)"},
        {{150 * mm, 100 * mm}, "150 mm", "150 mm (150 × 100 мм)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(paperText(c.size, c.name), c.text);
    }
    // A sheet's size as it stands, not named: the way round is what a message says.
    EXPECT_EQ(sizeText({297 * mm, 210 * mm}), "297 × 210 мм");
}

}  // namespace
}  // namespace listoran::sheets
